// Dialog data exchange: texts and controls between a dialog and its members.
#include <afxwin.h>

#include <QWidget>

#include "controls.h"
#include "handles.h"
#include "msgbox.h"
#include "readonlytextview.h"

// Records the dialog whose controls every later PrepareCtrl call looks up; a null dialog makes
// each lookup fail.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// A missing control, or no dialog, fails the whole exchange, so later DDX and DDV calls return at
// once.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!control) {
        AfxTrace("DDX: dialog has no control %d\n", nIDC);
        m_bFailed = TRUE;
        return nullptr;
    }
    // Fail and DDV_MaxChars act on the control prepared last, so a DDV call must follow the DDX
    // call of its own control.
    m_hWndLastControl = control->m_hWnd;
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    // Set only for a control that was found; PrepareCtrl has just cleared it.
    m_bEditLastControl = h != nullptr;
    return h;
}

void CDataExchange::Fail()
{
    // Only the first failure acts. When loading it only marks the failure; when saving it also
    // focuses the failing control and, for an edit, selects its text.
    if (m_bFailed)
        return;
    m_bFailed = TRUE;
    if (!m_bSaveAndValidate)
        return;
    if (QWidget* widget = qivui::WidgetOf(m_hWndLastControl)) {
        widget->setFocus(Qt::OtherFocusReason);
        if (m_bEditLastControl)
            qivui::SelectAllText(widget);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->HasFailed())
        return;
    // With no control, PrepareEditCtrl returns null, FromHandle then yields null, and the member
    // is left unchanged.
    HWND h = pDX->PrepareEditCtrl(nIDC);
    CWnd* control = CWnd::FromHandle(h);
    if (!control)
        return;
    // Saving reads the window text into the member. Loading gives a read-only view its text first
    // and sets the window text only when that call returns false.
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else if (!qivui::SetReadOnlyViewText(qivui::WidgetOf(h), value))
        control->SetWindowText(value);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An object that already has a window is left as it is, so repeated UpdateData calls subclass
    // it only once.
    if (pDX->HasFailed() || rControl.m_hWnd)
        return;
    if (pDX->PrepareCtrl(nIDC) && !rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd)) {
        AfxTrace("DDX: control %d is attached to another object\n", nIDC);
        pDX->Fail();
    }
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->HasFailed())
        return;
    if (!pDX->m_bSaveAndValidate) {
        // Loading only sets the edit's limit, and only when the control prepared last is an edit.
        if (pDX->m_bEditLastControl)
            qivui::SetEditLimit(qivui::WidgetOf(pDX->m_hWndLastControl), nChars);
        return;
    }
    // For example, a 12-character value with nChars 10 shows the box and fails the exchange.
    if (value.GetLength() > nChars) {
        qivui::FrameworkMessageBox(QStringLiteral("此字段最多只能输入 %1 个字符。").arg(nChars),
                                   MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}
