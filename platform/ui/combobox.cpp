// CComboBox over the layer's combo box widget.
//
// Windows sends CBN_SELCHANGE only for the operator's changes: a click or
// Enter in the list, and each arrow-key move with the list open or closed.
// Qt's `activated` covers the click, Enter and the closed-list arrows; the
// open list's arrows only move Qt's highlight, so the box moves the
// selection itself there. Qt also picks an item whose text the operator
// typed once the edit loses the focus or takes Enter; Windows never does,
// so those connections go.
#include "combobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>

#include "ansi.h"
#include "guard.h"
#include "handles.h"
#include "notify.h"

namespace qivui {

// The bytes the program gave; the shown text is their Unicode form, with
// "?" for bytes that are not valid in the ANSI code page.
constexpr int kItemBytesRole = Qt::UserRole + 1;

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent)
{
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* edit = lineEdit()) {
        setCompleter(nullptr);
        QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
        QObject::disconnect(edit, &QLineEdit::returnPressed, this, nullptr);
    }
    QObject::connect(this, QOverload<int>::of(&QComboBox::activated), this,
                     [this] { NotifyParent(this, CBN_SELCHANGE); });
    view()->installEventFilter(this);
}

int ComboBox::AddItemBytes(const QByteArray& bytes, bool sorted)
{
    const QString text = FromAnsi(bytes.constData());
    int index = count();
    if (sorted) {
        // After the items that compare equal: equal texts keep their order.
        index = 0;
        while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    // Adding an item does not change what the edit part shows.
    const QString edit = isEditable() ? currentText() : QString();
    const int current = currentIndex();
    insertItem(index, text);
    setItemData(index, bytes, kItemBytesRole);
    // Qt selects the first item put into an empty box; the platform does not.
    if (current < 0) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(edit);
    }
    return index;
}

QByteArray ComboBox::ItemBytes(int index) const
{
    return itemData(index, kItemBytesRole).toByteArray();
}

void ComboBox::showPopup()
{
    NotifyParent(this, CBN_DROPDOWN);
    QComboBox::showPopup();
}

bool ComboBox::IsListOpen() const
{
    return view() && view()->isVisible();
}

// Alt+Up opens the list as Alt+Down does (Qt would move the selection).
void ComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Up && e->modifiers() == Qt::AltModifier) {
        showPopup();
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::KeyPress && IsListOpen()) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && MoveInOpenList(e->key()))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// An arrow or page key in the open list selects the item it moves to and
// notifies, as Windows does while the list is dropped down.
bool ComboBox::MoveInOpenList(int key)
{
    const int rows = count();
    const int rowHeight = rows > 0 ? qMax(1, view()->sizeHintForRow(0)) : 1;
    const int page = qMax(1, view()->viewport()->height() / rowHeight - 1);
    int step = 0;
    switch (key) {
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_PageUp: step = -page; break;
    case Qt::Key_PageDown: step = page; break;
    default: return false;
    }
    if (rows == 0)
        return true;
    const QModelIndex highlighted = view()->currentIndex();
    const int from = highlighted.isValid() ? highlighted.row() : currentIndex();
    const int to = from < 0 ? 0 : qBound(0, from + step, rows - 1);
    view()->setCurrentIndex(model()->index(to, modelColumn(), rootModelIndex()));
    if (to != currentIndex()) {
        setCurrentIndex(to);
        NotifyParent(this, CBN_SELCHANGE);
    }
    return true;
}

}  // namespace qivui

/////////////////////////////////////////////////////////////////////////////

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

qivui::ComboBox* Combo(const CComboBox* wnd)
{
    return dynamic_cast<qivui::ComboBox*>(qivui::WidgetOf(wnd->m_hWnd));
}

}  // namespace

int CComboBox::GetCount() const
{
    qivui::ComboBox* c = Combo(this);
    return c ? c->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    qivui::ComboBox* c = Combo(this);
    return c && c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
}

// By program: the item's text shows in the edit part, and no notification.
int CComboBox::SetCurSel(int nSelect)
{
    qivui::ComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    qivui::ComboBox* c = Combo(this);
    if (!c)
        return CB_ERR;
    return c->AddItemBytes(QByteArray(lpszString ? lpszString : ""), (qivui::StyleOf(c) & CBS_SORT) != 0);
}

void CComboBox::ResetContent()
{
    if (qivui::ComboBox* c = Combo(this)) {
        c->clear();
        if (c->isEditable())
            c->clearEditText();
    }
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    qivui::ComboBox* c = Combo(this);
    rString = c && nIndex >= 0 && nIndex < c->count() ? CString(c->ItemBytes(nIndex).constData()) : CString();
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const
{
    qivui::ComboBox* c = Combo(this);
    if (!c || !lpszText || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    const QByteArray bytes = c->ItemBytes(nIndex);
    std::memcpy(lpszText, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return static_cast<int>(bytes.size());
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    qivui::ComboBox* c = Combo(this);
    if (!c || nIndex < 0 || nIndex >= c->count())
        return CB_ERR;
    return static_cast<int>(c->ItemBytes(nIndex).size());
}
