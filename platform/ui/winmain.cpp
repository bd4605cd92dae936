// The programs' entry point: makes the QApplication and runs the framework.
// Linked only into the programs, never into test runners.
#include <qivplatform/ui_testing.h>
#include <qivplatform/winsock_testing.h>

#include <QApplication>
#include <cstdlib>

#include "internal.h"

namespace {

int EnvCount(const char* name)
{
    const char* v = std::getenv(name);
    return v ? static_cast<int>(std::strtol(v, nullptr, 10)) : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Test hooks of the programs' own test runs (see ui_testing.h).
    if (int n = EnvCount("QIV_TEST_FAIL_WSASTARTUP"); n > 0)
        qivws::testing::FailNextStartups(n);
    if (int n = EnvCount("QIV_TEST_FAIL_DIALOG"); n > 0)
        qivui::testing::FailNextDialogCreations(n);

    // The program reads no command line, so Qt is not given it either.
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("qirTester"), nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    if (const char* log = std::getenv("QIV_UI_AUTOMATION"))
        qivui::testing::SetAutomationLog(log);
    return qivui::RunApplication();
}
