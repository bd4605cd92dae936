// Dialogs: the modal run from a template, ending, and the default commands.
#include <afxdialogex.h>

#include <QApplication>
#include <QPointer>

#include "dialogwindow.h"
#include "guard.h"
#include "handles.h"
#include "resources.h"
#include "seams.h"

namespace qivui {
namespace {

// Running modal dialogs, innermost last. QPointer turns an entry null once its window is
// destroyed.
std::vector<QPointer<DialogWindow>> g_modalDialogs;

// Looks the dialog resource up by its numeric id among the Chinese-language resources; false when
// it is absent or does not parse.
bool LoadTemplate(UINT id, qivres::DialogTemplate& tmpl)
{
    const qivres::ResourceEntry* entry = qivres::ModuleResources().Find(
        qivres::ResName::Ordinal(qivres::kTypeDialog), qivres::ResName::Ordinal(static_cast<uint16_t>(id)),
        qivres::kLangZhCn);
    return entry && qivres::ParseDialogEx(entry->data, tmpl);
}

}  // namespace

QWidget* ActiveModalDialog()
{
    // Walks from the innermost dialog outward, skipping windows that have ended or been destroyed.
    for (auto it = g_modalDialogs.rbegin(); it != g_modalDialogs.rend(); ++it)
        if (*it && !(*it)->Ended())
            return *it;
    return nullptr;
}

}  // namespace qivui

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    // Each early -1 (a dialog already running, no application, a missing template, a failed
    // creation) returns before any state or owner is touched.
    if (m_pDlgWindow || !QApplication::instance())
        return -1;
    if (qivui::seams::DialogCreationFails())
        return -1;
    qivres::DialogTemplate tmpl;
    if (!qivui::LoadTemplate(m_nIDTemplate, tmpl))
        return -1;
    qivui::DialogWindow* w = nullptr;
    qivui::Guarded("creating a dialog", [&] { w = qivui::DialogWindow::Create(this, tmpl); });
    if (!w)
        return -1;

    // The owner takes no input while its modal dialog runs.
    QPointer<QWidget> owner = m_pParentWnd ? qivui::WidgetOf(m_pParentWnd->m_hWnd) : nullptr;
    // An owner that was explicitly disabled stays disabled afterwards; only one that was enabled
    // is re-enabled at the end.
    bool ownerWasEnabled = owner && !owner->testAttribute(Qt::WA_ForceDisabled);
    if (owner)
        owner->setEnabled(false);

    m_pDlgWindow = w;
    qivui::AttachWnd(this, w);
    qivui::g_modalDialogs.emplace_back(w);

    BOOL focusFirst = TRUE;
    // An exception in OnInitDialog leaves focusFirst TRUE. If OnInitDialog ends the dialog, the
    // window is never shown and Exec returns that result at once.
    qivui::Guarded("OnInitDialog", [&] { focusFirst = OnInitDialog(); });

    int result = IDCANCEL;
    if (!w->Ended()) {
        w->PlaceOnScreen(tmpl);
        if (tmpl.style & WS_VISIBLE) {
            w->show();
            w->activateWindow();
        }
        // FALSE from OnInitDialog means it placed the focus itself.
        if (focusFirst)
            w->FocusFirstTabStop();
    }
    result = w->Exec();

    // A nested dialog's Exec returns before the outer one's, so the top entry is this dialog's.
    qivui::g_modalDialogs.pop_back();
    // Cleared before the window is deleted, so a later EndDialog does nothing.
    m_pDlgWindow = nullptr;
    delete w;  // detaches this object and the attached controls
    if (owner && ownerWasEnabled)
        owner->setEnabled(true);
    return result;
}

void CDialog::EndDialog(int nResult)
{
    // Without a running modal window this does nothing; otherwise the loop exits and DoModal
    // returns nResult.
    if (m_pDlgWindow)
        m_pDlgWindow->End(nResult);
}

BOOL CDialog::OnInitDialog()
{
    // Moves the members into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open, with the focus on the failing field.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Commands the dialog does not handle go to the application.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode)
{
    if (CWnd::OnCmdMsg(nID, nCode))
        return TRUE;
    CWinApp* app = AfxGetApp();
    // Only CN_COMMAND notifications go on to the application.
    return nCode == CN_COMMAND && app && app->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE becomes a click of IDCANCEL, so OnCancel or its override decides whether the dialog
    // ends.
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
END_MESSAGE_MAP()

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

CDialogEx::~CDialogEx() = default;
