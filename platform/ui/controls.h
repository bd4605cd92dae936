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

// Typing and input-method text through the edit's byte limit (and its
// filter), as the platform's edit takes them: one way for both edits.
template <class QtEdit>
class LimitedEdit : public QtEdit {
public:
    explicit LimitedEdit(QWidget* parent) : QtEdit(parent) {}
    void SetLimit(int bytes) { m_limit = bytes; }
    int Limit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

    // Bytes the limit leaves for new text; the selection, which new text
    // replaces, counts as free.
    virtual int BytesLeft() const = 0;
    // The text as this edit takes it (filtered, line breaks as one).
    virtual QString Accepted(const QString& text) const = 0;
    // Puts text that fits in place of the selection.
    virtual void InsertText(const QString& text) = 0;
    // A key the edit handles itself before typing; true when it took it.
    virtual bool TakeOwnKey(QKeyEvent*) { return false; }
    // Typed or pasted text as much as fits; a beep when nothing does.
    void InsertLimited(const QString& text);

    int m_limit = kDefaultEditLimit;
};

class LineEdit : public LimitedEdit<QLineEdit> {
public:
    LineEdit(QWidget* parent, bool digitsOnly);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    int BytesLeft() const override;
    QString Accepted(const QString& text) const override;
    void InsertText(const QString& text) override;
    bool TakeOwnKey(QKeyEvent* e) override;

private:
    void PasteLimited(QClipboard::Mode mode = QClipboard::Clipboard);

    bool m_digitsOnly;
};

class MultiLineEdit : public LimitedEdit<QPlainTextEdit> {
public:
    explicit MultiLineEdit(QWidget* parent);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;
    int BytesLeft() const override;
    QString Accepted(const QString& text) const override;
    void InsertText(const QString& text) override;
    bool TakeOwnKey(QKeyEvent* e) override;
};

class PushButton : public QPushButton {
public:
    explicit PushButton(QWidget* parent);
};

// Window texts of any control or dialog but the read-only view (which keeps
// its bytes: readonlytextview.h), in Qt's Unicode. A multi-line edit's line
// breaks read as CR LF and CR LF writes as a line break.
QString WidgetText(QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);
void SetEditLimit(QWidget* widget, int bytes);
void SelectAllText(QWidget* widget);

}  // namespace qivui
