// The application object and the framework's start-up services.
#include <afxcontrolbars.h>
#include <afxdisp.h>
#include <afxwin.h>
#include <commctrl.h>

#include <QApplication>
#include <climits>
#include <cstring>
#include <unistd.h>

#include "ansi.h"
#include "guard.h"

namespace {

// Set by the most recently constructed CWinApp, and cleared only when that same object is
// destroyed.
CWinApp* g_app = nullptr;

// The executable's file name as the system names it now (also after a
// rename), in the ANSI code page.
CString ExecutableFileName()
{
    char path[PATH_MAX];
    // readlink does not add a terminating NUL, so one byte is left free for it.
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return CString();
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    return qivui::ToAnsi(QString::fromUtf8(slash ? slash + 1 : path));
}

}  // namespace

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::Run()
{
    int code = 0;
    // With no QCoreApplication, Run returns 0 without entering any loop; otherwise
    // QApplication::exec runs under qivui::Guarded.
    if (QCoreApplication::instance())
        qivui::Guarded("the message loop", [&] { code = QApplication::exec(); });
    return code;
}

int CWinThread::ExitInstance()
{
    return 0;
}

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    m_strExeName = ExecutableFileName();
    int dot = -1;
    // Cuts from the last dot, but never from a dot at index 0: "tool.bin" becomes "tool", and
    // "a.b.c" becomes "a.b".
    for (int i = m_strExeName.GetLength() - 1; i > 0; --i)
        if (m_strExeName[i] == '.') {
            dot = i;
            break;
        }
    if (dot > 0)
        m_strExeName = m_strExeName.Left(dot);
    m_strAppName = lpszAppName ? CString(lpszAppName) : m_strExeName;
    // These pointers point into the member CStrings and stay valid only while those strings are
    // unchanged.
    m_pszAppName = m_strAppName.GetString();
    m_pszExeName = m_strExeName.GetString();
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

// Restart registration with the system has no counterpart here.
BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey.GetString();
}

// There is no help file to open.
void CWinApp::OnHelp()
{
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_app;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : "";
}

/////////////////////////////////////////////////////////////////////////////
// Start-up services

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    // Nothing is registered; the call reports success only when dwSize matches the structure.
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

void AFXAPI AfxEnableControlContainer(COccManager*)
{
}

IMPLEMENT_DYNAMIC(CShellManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)

namespace {
CRuntimeClass* g_visualManagerClass = nullptr;
}

void PASCAL CMFCVisualManager::SetDefaultManager(CRuntimeClass* pRTI)
{
    // A class that does not derive from CMFCVisualManager is ignored, and the earlier choice
    // stays.
    if (pRTI && pRTI->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
        g_visualManagerClass = pRTI;
}

CRuntimeClass* PASCAL CMFCVisualManager::GetDefaultManager()
{
    return g_visualManagerClass;
}
