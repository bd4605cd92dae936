// CWnd over a widget, and the button.
#include <afxwin.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstring>

#include "ansi.h"
#include "controls.h"
#include "guard.h"
#include "handles.h"
#include "icons.h"
#include "msgbox.h"
#include "readonlytextview.h"
#include "staleinput.h"

namespace {

// Callers take a null result as no window and do nothing.
QWidget* Widget(const CWnd* wnd)
{
    return qivui::WidgetOf(wnd->m_hWnd);
}

// Each icon size is kept as a dynamic property holding the HICON as an integer. A property never
// set reads back as 0, so GetIcon gives null.
const char* IconProperty(BOOL bBigIcon)
{
    return bBigIcon ? "qiv_icon_big" : "qiv_icon_small";
}

}  // namespace

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd()
{
    // A CWnd destroyed while still attached is detached first, so its widget no longer maps to it.
    if (m_hWnd)
        qivui::DetachWnd(this);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* item = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    QWidget* widget = item ? Widget(item) : nullptr;
    // This fails when there is no parent or item, when this CWnd already has a handle, or when the
    // widget belongs to another CWnd.
    if (!widget || m_hWnd)
        return FALSE;
    CWnd* attached = qivui::AttachedWnd(widget);
    if (attached && attached != this)
        return FALSE;
    qivui::AttachWnd(this, widget);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    qivui::DetachWnd(this);
    return h;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    QWidget* widget = Widget(this);
    if (!widget)
        return nullptr;
    // Only direct children whose handle maps back to a widget are searched, and the first one with
    // a matching ID wins.
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qivui::WidgetOf(qivui::HandleOf(child)) && qivui::ControlIdOf(child) == nID)
            return FromHandle(qivui::HandleOf(child));
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    QWidget* widget = Widget(this);
    return widget ? qivui::ControlIdOf(widget) : 0;
}

DWORD CWnd::GetStyle() const
{
    QWidget* widget = Widget(this);
    return widget ? qivui::StyleOf(widget) : 0;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    QWidget* widget = Widget(this);
    // A read-only view takes the bytes as they are. Any other widget gets them converted from
    // ANSI.
    if (widget && !qivui::SetReadOnlyViewText(widget, CString(lpszString)))
        qivui::SetWidgetText(widget, qivui::FromAnsi(lpszString));
}

void CWnd::GetWindowText(CString& rString) const
{
    QWidget* widget = Widget(this);
    // The same order applies when reading. With no widget the view call fails and the result is an
    // empty string.
    if (!qivui::ReadOnlyViewText(widget, rString))
        rString = widget ? qivui::ToAnsi(qivui::WidgetText(widget)) : CString();
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    // At most nMaxCount - 1 bytes are copied, to leave room for the terminator. Example: nMaxCount
    // 5 with "abcdefg" copies "abcd" and returns 4.
    int n = text.GetLength() < nMaxCount - 1 ? text.GetLength() : nMaxCount - 1;
    std::memcpy(lpszStringBuf, text.GetString(), static_cast<size_t>(n));
    lpszStringBuf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

// A window's own enabled state, not its parent's (Qt's isEnabled mixes both).
BOOL CWnd::IsWindowEnabled() const
{
    QWidget* widget = Widget(this);
    // Qt sets WA_ForceDisabled only through the widget's own setEnabled(false). A child of a
    // disabled window still counts as enabled here.
    return widget && !widget->testAttribute(Qt::WA_ForceDisabled);
}

namespace {

// Windows leaves the focus on a window that is disabled while it has it, so
// a button pressed with Enter still has the focus once it is enabled again.
// Qt moves the focus on to the next widget instead; remember where it was,
// and give it back on enabling unless the focus was moved on purpose since.
struct ParkedFocus {
    QPointer<QWidget> owner;
    QPointer<QWidget> movedTo;
};
// There is one slot for all widgets, so parking a second widget replaces the first.
ParkedFocus g_parkedFocus;

bool HoldsFocus(QWidget* widget)
{
    QWidget* focus = QApplication::focusWidget();
    // A focus held by a child, such as a combo box's edit part, counts as the widget's.
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

}  // namespace

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* widget = Widget(this);
    if (!widget)
        return FALSE;
    BOOL wasDisabled = widget->testAttribute(Qt::WA_ForceDisabled);
    // This must be read before setEnabled, because disabling makes Qt move the focus away.
    const bool parkFocus = !bEnable && HoldsFocus(widget);
    widget->setEnabled(bEnable != FALSE);
    // A changed state shows as wasDisabled equal to bEnable: TRUE/TRUE enables a disabled widget,
    // FALSE/FALSE disables an enabled one. A call that changes nothing does not renew the enabling
    // time.
    if ((wasDisabled != FALSE) == (bEnable != FALSE))
        qivui::OnEnabledChanged(widget, bEnable != FALSE);
    if (parkFocus) {
        g_parkedFocus.owner = widget;
        // This is read after setEnabled, so it is where Qt moved the focus.
        g_parkedFocus.movedTo = QApplication::focusWidget();
    } else if (bEnable && g_parkedFocus.owner == widget) {
        // If the focus is still where Qt put it, or nothing has it, it is given back. Focus moved
        // elsewhere since is left alone. The slot is cleared either way.
        const bool untouched = QApplication::focusWidget() == g_parkedFocus.movedTo.data() ||
                               QApplication::focusWidget() == nullptr;
        g_parkedFocus = ParkedFocus();
        if (untouched)
            widget->setFocus(Qt::OtherFocusReason);
    }
    // The result is the state before the call: nonzero when the window was disabled.
    return wasDisabled;
}

CWnd* CWnd::SetFocus()
{
    // The previous focus is taken before the focus moves.
    CWnd* previous = GetFocus();
    if (QWidget* widget = Widget(this))
        widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* PASCAL CWnd::GetFocus()
{
    // A combo box's edit part counts as the combo box.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qivui::WidgetOf(qivui::HandleOf(w)))
            return FromHandle(qivui::HandleOf(w));
    return nullptr;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    QWidget* widget = Widget(this);
    if (!widget)
        return nullptr;
    // The old icon is read before its property is overwritten.
    HICON previous = GetIcon(bBigIcon);
    widget->setProperty(IconProperty(bBigIcon), QVariant::fromValue(reinterpret_cast<quintptr>(hIcon)));
    QIcon icon;
    // The window icon is rebuilt from both sizes, so setting one keeps the other. A size whose
    // image is null is skipped.
    for (BOOL big : {TRUE, FALSE}) {
        QImage image = qivui::IconImage(GetIcon(big));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    widget->setWindowIcon(icon);
    return previous;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const
{
    QWidget* widget = Widget(this);
    return widget ? reinterpret_cast<HICON>(widget->property(IconProperty(bBigIcon)).value<quintptr>()) : nullptr;
}

BOOL CWnd::IsIconic() const
{
    QWidget* widget = Widget(this);
    return widget && widget->isMinimized();
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (!lpRect)
        return;
    QWidget* widget = Widget(this);
    *lpRect = RECT{0, 0, widget ? widget->width() : 0, widget ? widget->height() : 0};
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no widget, no handler runs and the result is 0.
    if (!Widget(this))
        return 0;
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // The command ID is in the low word and the notification in the high word. An unhandled
        // command falls through to DefWindowProc.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    // Only the two signatures below are dispatched. A handler of any other signature is treated as
    // no handler.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
    if (!e)
        return FALSE;
    switch (e->nSig) {
    case AfxSig_vv:
        (this->*e->pfn)();
        *pResult = 0;
        return TRUE;
    case AfxSig_hv: {
        // For handlers such as OnQueryDragIcon, the HCURSOR returned is passed back in the
        // LRESULT.
        auto pfn = AfxHandlerAs<HCURSOR (CWnd::*)()>(e->pfn);
        *pResult = reinterpret_cast<LRESULT>((this->*pfn)());
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

// What the platform does with a message no handler took. Qt paints the
// widgets itself, and there is no class icon to offer for dragging.
LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

void CWnd::OnPaint()
{
}

HCURSOR CWnd::OnQueryDragIcon()
{
    // DefWindowProc returns 0, so this yields a null cursor.
    return reinterpret_cast<HCURSOR>(DefWindowProc(WM_QUERYDRAGICON, 0, 0));
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    bool ok = false;
    // ok is set only at the end of the exchange. FALSE results unless DoDataExchange returns and
    // reports no failure.
    qivui::Guarded("UpdateData", [&] {
        DoDataExchange(&dx);
        ok = !dx.HasFailed();
    });
    return ok;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // With no caption given, the application's name is used.
    return qivui::ShowMessageBox(Widget(this), qivui::FromAnsi(lpszText),
                                 qivui::FromAnsi(lpszCaption ? lpszCaption : AfxGetAppName()), nType);
}

/////////////////////////////////////////////////////////////////////////////

IMPLEMENT_DYNAMIC(CButton, CWnd)
