// The one file of qirTester's test build: installs the layer's test hooks
// from the environment before the program starts.
//
//   QIV_TEST_FAIL_WSASTARTUP=<n>  the first n WSAStartup calls fail
//   QIV_TEST_FAIL_DIALOG=<n>      the first n modal dialogs cannot be created
//   QIV_UI_AUTOMATION=<file>      the automation log (<qivtesting/automation.h>):
//                                 every box and dialog logged and answered
#include <qivtesting/automation.h>
#include <qivtesting/ui.h>
#include <qivtesting/winsock.h>

#include <QCoreApplication>
#include <cstdlib>

namespace {

int EnvCount(const char* name)
{
    const char* v = std::getenv(name);
    return v ? static_cast<int>(std::strtol(v, nullptr, 10)) : 0;
}

// Before main: the counters need no QApplication.
const bool g_faultsInstalled = [] {
    if (int n = EnvCount("QIV_TEST_FAIL_WSASTARTUP"); n > 0)
        qivws::testing::FailNextStartups(n);
    if (int n = EnvCount("QIV_TEST_FAIL_DIALOG"); n > 0)
        qivui::testing::FailNextDialogCreations(n);
    return true;
}();

// The log's event filter goes on the application as soon as it exists.
void StartAutomation()
{
    if (const char* log = std::getenv("QIV_UI_AUTOMATION"))
        qivui::testing::StartAutomationLog(log);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartAutomation)
