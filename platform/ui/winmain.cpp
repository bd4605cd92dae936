// The programs' entry point: makes the QApplication and runs the framework.
// Linked only into the programs, never into test runners.
#include <QApplication>

#include "run.h"

int main(int argc, char** argv)
{
    // The program reads no command line, so Qt is not given it either.
    static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("qirTester"), nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    return qivui::RunApplication();
}
