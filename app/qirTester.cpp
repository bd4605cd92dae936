// qirTester.cpp: start-up of the application.
#include "pch.h"
#include "framework.h"
#include "qirTester.h"
#include "qirTesterDlg.h"
#include "StationList.h"

BEGIN_MESSAGE_MAP(CqirTesterApp, CWinApp)
	ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CqirTesterApp::CqirTesterApp()
	: CWinApp(NULL)
{
	// Restart support only: no recovery, autosave or reopening of files.
	m_dwRestartManagerSupportFlags = AFX_RESTART_MANAGER_SUPPORT_RESTART;
}

// The one application object, then the station list and the selected
// station, in this order whatever the order of linking: all three are made
// here. At exit the selected station goes first, then the application
// object; the list is never destroyed (a discovery worker may still run).
CqirTesterApp theApp;
static BOOL s_bStationList = MakeStationList();
CString g_selectedStation;

BOOL CqirTesterApp::InitInstance()
{
	// The Windows 95 set of common controls.
	INITCOMMONCONTROLSEX InitCtrls;
	InitCtrls.dwSize = sizeof(InitCtrls);
	InitCtrls.dwICC = ICC_WIN95_CLASSES;
	InitCommonControlsEx(&InitCtrls);

	CWinApp::InitInstance();

	if (!AfxSocketInit())
	{
		AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
		return FALSE;
	}

	AfxEnableControlContainer();

	CShellManager *pShellManager = new CShellManager;

	CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));

	// Names the settings key only; the program stores no settings.
	SetRegistryKey(_T("应用程序向导生成的本地应用程序"));

	CqirTesterDlg dlg;
	m_pMainWnd = &dlg;
	INT_PTR nResponse = dlg.DoModal();
	// IDOK and IDCANCEL both simply end the program.
	if (nResponse == -1)
	{
		TRACE(traceAppMsg, 0, "警告: 对话框创建失败，应用程序将意外终止。\n");
		TRACE(traceAppMsg, 0, "警告: 如果您在对话框上使用 MFC 控件，则无法 #define _AFX_NO_MFC_CONTROLS_IN_DIALOGS。\n");
	}

	if (pShellManager != nullptr)
	{
		delete pShellManager;
	}

	// A run that never made the window leaves the main window set.
	if (m_pMainWnd == &dlg)
	{
		m_pMainWnd = nullptr;
	}

	// The dialog has closed: end the program instead of starting the
	// message loop.
	return FALSE;
}
