// The dialog manager: the window of a running dialog, made from its
// template, with the platform's keyboard handling (Tab order, Enter, Esc),
// the close box as IDCANCEL and painting through the message map.
#pragma once

#include <afxwin.h>

#include <QEventLoop>
#include <QWidget>
#include <vector>

#include "resources.h"

namespace qivui {

class DialogWindow : public QWidget {
public:
    // Null when a control of the template cannot be made.
    static DialogWindow* Create(CDialog* dlg, const qivres::DialogTemplate& tmpl);
    ~DialogWindow() override;

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    QRect MapDialogRect(int x, int y, int cx, int cy) const;

    void PlaceOnScreen(const qivres::DialogTemplate& tmpl);
    void FocusFirstTabStop();
    // Runs the modal loop until End; returns the result given to End.
    int Exec();
    void End(int result);
    bool Ended() const { return m_ended; }
    UINT TemplateId() const { return m_dlg->m_nIDTemplate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    explicit DialogWindow(CDialog* dlg);
    bool MakeControl(const qivres::DialogItem& item);
    QWidget* ControlOf(QObject* watched) const;
    bool HandleDialogKey(QWidget* control, QKeyEvent* e);
    void Command(int id);

    CDialog* m_dlg;
    int m_baseX = 0;
    int m_baseY = 0;
    std::vector<QWidget*> m_controls;
    QEventLoop m_loop;
    bool m_ended = false;
    int m_result = -1;
};

// The innermost running modal dialog's window, or null (dialog.cpp).
QWidget* ActiveModalDialog();

}  // namespace qivui
