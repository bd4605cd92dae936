// Test build of the program's end: qirTester as users get it (its entry
// point, application object and dialog, with its real discovery worker),
// whose dialog closes after the milliseconds in QIV_CLOSE_AFTER_MS (it
// prints "closing" then), so that the program returns with the worker still
// running. Started by
// concurrency_tests.cpp in its own namespaces.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "framework.h"
#include "threads/workers.h"

namespace {

void CloseTheDialogLater()
{
    const char* delay = std::getenv("QIV_CLOSE_AFTER_MS");
    QTimer::singleShot(delay ? atoi(delay) : 0, [] {
        // Buffered with the worker's lines, and lost unless the end flushes.
        std::printf("closing\n");
        if (auto* dlg = dynamic_cast<CDialog*>(AfxGetMainWnd()))
            dlg->EndDialog(IDCANCEL);
    });
}

// Static objects destroyed while the worker runs: it could read them after
// their end.
struct Witness {
    ~Witness()
    {
        if (qivthreads::WorkersRunning())
            std::fputs("static objects destroyed beside a running worker\n", stderr);
    }
} g_witness;

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CloseTheDialogLater)
