#include "controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <type_traits>

#include "crt/codepage.h"
#include "notify.h"
#include "readonlytextview.h"

namespace qivui {
namespace {

// Bytes of each character (code point) of text.
std::vector<int> CharBytes(const QString& text, bool multiline)
{
    std::string ansi = qivcrt::Utf8ToAnsi(text.toStdString());
    std::vector<int> sizes;
    size_t pos = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        int n = 1;
        if (pos < ansi.size() && static_cast<unsigned char>(ansi[pos]) >= 0x81 && pos + 1 < ansi.size())
            n = 2;
        pos += static_cast<size_t>(n);
        sizes.push_back(multiline && text.at(i) == QLatin1Char('\n') ? 2 : n);
    }
    return sizes;
}

QString LineBreaksAsNewline(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Whether Qt's own edits would insert the key's text: also with Alt or
// Meta held, and for format characters that are not printable.
bool QtInsertsText(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate() || c == QLatin1Char('\t');
}

// Text the platform's edit takes as typed, through its limit and filter.
// With Ctrl, Alt or the Windows key held a key types nothing.
bool IsTyping(const QKeyEvent* e)
{
    return QtInsertsText(e) && e->text().at(0) != QLatin1Char('\t') &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

int EditTextBytes(const QString& text, bool multiline)
{
    int total = 0;
    for (int n : CharBytes(text, multiline))
        total += n;
    return total;
}

QString FitEditText(const QString& text, int room, bool multiline)
{
    std::vector<int> sizes = CharBytes(text, multiline);
    int used = 0;
    int units = 0;
    for (int n : sizes) {
        if (used + n > room)
            break;
        used += n;
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return text.left(units);
}

/////////////////////////////////////////////////////////////////////////////

template <class QtEdit>
void LimitedEdit<QtEdit>::InsertLimited(const QString& text)
{
    QString fit = FitEditText(Accepted(text), BytesLeft(), std::is_same_v<QtEdit, QPlainTextEdit>);
    if (fit.isEmpty()) {
        QApplication::beep();
        return;
    }
    InsertText(fit);
}

template <class QtEdit>
void LimitedEdit<QtEdit>::keyPressEvent(QKeyEvent* e)
{
    if (!this->isReadOnly()) {
        if (TakeOwnKey(e)) {
            e->accept();
            return;
        }
        if (IsTyping(e)) {
            InsertLimited(e->text());
            e->accept();
            return;
        }
        // Qt would insert it past the limit and the filter.
        if (QtInsertsText(e)) {
            e->ignore();
            return;
        }
    }
    QtEdit::keyPressEvent(e);
}

template <class QtEdit>
void LimitedEdit<QtEdit>::inputMethodEvent(QInputMethodEvent* e)
{
    if (!this->isReadOnly() && !e->commitString().isEmpty())
        e->setCommitString(FitEditText(Accepted(e->commitString()), BytesLeft(), std::is_same_v<QtEdit, QPlainTextEdit>),
                           e->replacementStart(), e->replacementLength());
    QtEdit::inputMethodEvent(e);
}

template class LimitedEdit<QLineEdit>;
template class LimitedEdit<QPlainTextEdit>;

/////////////////////////////////////////////////////////////////////////////

LineEdit::LineEdit(QWidget* parent, bool digitsOnly) : LimitedEdit(parent), m_digitsOnly(digitsOnly)
{
    // The platform's edit takes no dropped text.
    setAcceptDrops(false);
}

int LineEdit::BytesLeft() const
{
    return m_limit - (EditTextBytes(text(), false) - EditTextBytes(selectedText(), false));
}

// ES_NUMBER filters what is typed, not what is pasted.
QString LineEdit::Accepted(const QString& text) const
{
    return m_digitsOnly ? QString(text).remove(QRegularExpression(QStringLiteral("[^0-9]"))) : text;
}

void LineEdit::InsertText(const QString& text)
{
    insert(text);
}

bool LineEdit::TakeOwnKey(QKeyEvent* e)
{
    if (!e->matches(QKeySequence::Paste))
        return false;
    PasteLimited();
    return true;
}

// A single-line edit takes the clipboard's text up to its first line break,
// as much of it as fits; ES_NUMBER does not filter it.
void LineEdit::PasteLimited(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    QString clip = QGuiApplication::clipboard()->text(mode);
    int cut = clip.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (cut >= 0)
        clip.truncate(cut);
    if (clip.isEmpty() && !hasSelectedText())
        return;
    insert(FitEditText(clip, BytesLeft(), false));
}

void LineEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { PasteLimited(); });
        }
    }
    menu->exec(e->globalPos());
    delete menu;
}

// Where the system has a selection clipboard (X11), Qt pastes it on a middle
// click past the limit; it goes through the same limit as any paste.
void LineEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            PasteLimited(QClipboard::Selection);
        }
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

/////////////////////////////////////////////////////////////////////////////

MultiLineEdit::MultiLineEdit(QWidget* parent) : LimitedEdit(parent)
{
    // ES_AUTOHSCROLL: lines scroll instead of wrapping; WS_HSCROLL and
    // WS_VSCROLL: the bars are always there.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setAcceptDrops(false);
}

int MultiLineEdit::BytesLeft() const
{
    QString selected = LineBreaksAsNewline(textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
    return m_limit - (EditTextBytes(toPlainText(), true) - EditTextBytes(selected, true));
}

QString MultiLineEdit::Accepted(const QString& text) const
{
    return LineBreaksAsNewline(text);
}

void MultiLineEdit::InsertText(const QString& text)
{
    textCursor().insertText(text);
    ensureCursorVisible();
}

// Enter makes a line break, which counts two bytes against the limit.
bool MultiLineEdit::TakeOwnKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    InsertLimited(QStringLiteral("\n"));
    return true;
}

// An empty clipboard pastes nothing, without a beep.
void MultiLineEdit::insertFromMimeData(const QMimeData* source)
{
    if (!isReadOnly() && source && source->hasText() && !source->text().isEmpty())
        InsertLimited(source->text());
}

// The dialog manager selects an edit's whole text when it tabs into it.
void MultiLineEdit::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        selectAll();
}

/////////////////////////////////////////////////////////////////////////////

PushButton::PushButton(QWidget* parent) : QPushButton(parent)
{
    // Enter reaches a button only through the dialog manager.
    setAutoDefault(false);
    setDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
}

/////////////////////////////////////////////////////////////////////////////

QString WidgetText(QWidget* widget)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget))
        return e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (auto* c = qobject_cast<QComboBox*>(widget))
        return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(widget))
        return l->text();
    return widget ? widget->windowTitle() : QString();
}

void SetWidgetText(QWidget* widget, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget))
        e->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* c = qobject_cast<QComboBox*>(widget))
        c->setEditText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(widget))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(widget))
        l->setText(text);
    else if (widget)
        widget->setWindowTitle(text);
}

void SetEditLimit(QWidget* widget, int bytes)
{
    // 0 asks for the largest limit.
    if (bytes <= 0)
        bytes = 0x7FFFFFFE;
    if (auto* e = dynamic_cast<LineEdit*>(widget))
        e->SetLimit(bytes);
    else if (auto* e = dynamic_cast<MultiLineEdit*>(widget))
        e->SetLimit(bytes);
}

void SelectAllText(QWidget* widget)
{
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        e->selectAll();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget))
        e->selectAll();
    else if (auto* v = dynamic_cast<ReadOnlyTextView*>(widget))
        v->SelectAll();
}

}  // namespace qivui
