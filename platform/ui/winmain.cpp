// The programs' entry point: makes the QApplication and runs the framework.
// Linked only into the programs, never into test runners.
#include <QApplication>

#include <cstdio>
#include <unistd.h>

#include "run.h"
#include "threads/workers.h"

int main(int argc, char** argv)
{
    int code = 0;
    {
        // The program reads no command line, so Qt is not given it either.
        static char* qtArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("qirTester"), nullptr};
        int qtArgc = 1;
        QApplication app(qtArgc, qtArgv);
        code = qivui::RunApplication();
    }
    // The process does not wait for a worker that AfxBeginThread started
    // (the discovery worker runs for half a minute). Static objects destroyed
    // beside it could be read after their end (JsonCpp's shared null value is
    // read by every parse), so while one runs the process ends here, its
    // output flushed, with no static destructor run. Without one it returns.
    if (qivthreads::WorkersRunning()) {
        std::fflush(nullptr);
        _exit(code);
    }
    return code;
}
