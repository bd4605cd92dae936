// The harness of the dialog test programs.
#include "gui_harness.h"

#include <qivtesting/ui.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace qivtest {

INT_PTR RunDialog(CDialog& dlg, const std::function<void()>& body)
{
    // The zero-delay timer makes the body run inside DoModal's own event loop, once the dialog
    // exists.
    QTimer::singleShot(0, [&] {
        // On an X server without a window manager nothing activates it.
        Window(dlg)->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Window(dlg)));
        body();
        // A handle still set means the body did not end the dialog. Ending it with kLeftOpen lets
        // DoModal return and shows the test what happened.
        if (dlg.m_hWnd)
            dlg.EndDialog(static_cast<int>(kLeftOpen));
    });
    return dlg.DoModal();
}

QWidget* Window(CWnd& wnd)
{
    return qivui::testing::WidgetFromHandle(wnd.m_hWnd);
}

QWidget* Control(CWnd& dlg, int id)
{
    CWnd* item = dlg.GetDlgItem(id);
    // Returns null when the dialog has no control with that id.
    return item ? qivui::testing::WidgetFromHandle(item->m_hWnd) : nullptr;
}

CString Text(CWnd& dlg, int id)
{
    CString s;
    dlg.GetDlgItem(id)->GetWindowText(s);
    return s;
}

CString PortText(uint16_t port)
{
    CString s;
    // The uint16_t is promoted for the varargs call and printed in decimal, so 60750 becomes
    // "60750".
    s.Format("%u", port);
    return s;
}

int FocusId()
{
    CWnd* f = CWnd::GetFocus();
    return f ? f->GetDlgCtrlID() : 0;
}

bool OwnDisabled(QWidget* w)
{
    return w->testAttribute(Qt::WA_ForceDisabled);
}

void SendKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    // sendEvent delivers at once, so the widget has handled both press and release by the time
    // SendKey returns.
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

void Type(QWidget* w, const QString& text)
{
    for (QChar c : text)
        SendKey(w, c.unicode() < 128 ? QChar(c).toUpper().unicode() : 0, Qt::NoModifier, QString(c));
}

void Paste(QWidget* w, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// Polled from a zero-interval timer: the box is the active modal widget
// once its own loop runs.
std::shared_ptr<BoxSeen> AnswerNextBox(QWidget* owner, std::function<void()> whileUp, int timeoutMs)
{
    auto seen = std::make_shared<BoxSeen>();
    // The QPointer becomes null if the owner is destroyed before a box shows, and ownerDisabled
    // then stays false.
    QPointer<QWidget> ownerPtr = owner;
    auto* timer = new QTimer;
    // The deadline counts from this call, not from the first tick.
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, [=] {
        // Any other active modal widget, such as the dialog itself, casts to null, and polling
        // goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            seen->shown = true;
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->buttons = static_cast<int>(box->buttons().size());
            seen->ownerDisabled = ownerPtr && !ownerPtr->isEnabled();
            if (whileUp)
                whileUp();
            QAbstractButton* answer = box->defaultButton();
            if (!answer && !box->buttons().isEmpty())
                answer = box->buttons().front();
            if (answer)
                answer->click();
        }
        // The timer is removed after the first box or at the deadline. deleteLater keeps it from
        // being destroyed inside its own timeout. Without a box, shown stays false.
        if (box || deadline->hasExpired())
            timer->deleteLater();
    });
    timer->start(0);
    return seen;
}

std::vector<std::string> BoxItems(CComboBox& box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString s;
        box.GetLBText(i, s);
        // Passing the length keeps every byte GetLBText gave.
        items.emplace_back(s.GetString(), static_cast<size_t>(s.GetLength()));
    }
    return items;
}

void DialogTest::TearDown()
{
    // This runs pending deleteLater deletions first, so windows that are already closed but not
    // yet destroyed are not counted as left open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window is left open";
}

}  // namespace qivtest
