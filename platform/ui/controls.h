// The controls a dialog template makes, as Qt widgets with the platform's
// behaviour: edit limits counted in bytes of the ANSI text, digits-only
// typing, and notifications to the dialog.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qivui {

// The platform's limit of an edit control before the program sets one.
constexpr int kDefaultEditLimit = 32767;

// Bytes of the text in the ANSI code page; in a multi-line edit a line break
// counts as CR LF.
int EditTextBytes(const QString& text, bool multiline);
// The longest leading part of text that takes at most room bytes.
QString FitEditText(const QString& text, int room, bool multiline);

class LineEdit : public QLineEdit {
public:
    LineEdit(QWidget* parent, bool digitsOnly);
    void SetLimit(int bytes) { m_limit = bytes; }
    int Limit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int Room() const;
    void InsertTyped(const QString& text);
    void PasteLimited(QClipboard::Mode mode = QClipboard::Clipboard);

    int m_limit = kDefaultEditLimit;
    bool m_digitsOnly;
};

class MultiLineEdit : public QPlainTextEdit {
public:
    explicit MultiLineEdit(QWidget* parent);
    void SetLimit(int bytes) { m_limit = bytes; }
    int Limit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    int Room() const;
    void InsertLimited(const QString& text);

    int m_limit = kDefaultEditLimit;
};

class PushButton : public QPushButton {
public:
    explicit PushButton(QWidget* parent);
};

// Window texts of any control or dialog, in Qt's Unicode. A multi-line
// edit's line breaks read as CR LF and CR LF writes as a line break.
QString WidgetText(QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);
bool IsEdit(QWidget* widget);
void SetEditLimit(QWidget* widget, int bytes);
void SelectAllText(QWidget* widget);

}  // namespace qivui
