// The framework's entry steps.
#include "run.h"

#include <afxwin.h>

#include <QApplication>

#include "ansi.h"
#include "guard.h"

int qivui::RunApplication()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    QCoreApplication::setApplicationName(FromAnsi(app->m_pszAppName));
    BOOL run = FALSE;
    Guarded("InitInstance", [&] { run = app->InitInstance(); });
    if (!run) {
        // No message loop: straight to the exit steps.
        int code = 0;
        Guarded("ExitInstance", [&] { code = app->ExitInstance(); });
        return code;
    }
    int code = 0;
    Guarded("Run", [&] { code = app->Run(); });
    return code;
}
