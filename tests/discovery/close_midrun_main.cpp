// Test build of the program's end: opens the main dialog with its real
// discovery worker, closes it after the milliseconds given as the argument,
// and returns from main as the program does, with the worker still running.
// Started by concurrency_tests.cpp in its own namespaces.
#include <QApplication>
#include <QTimer>

#include "framework.h"
#include "qirTesterDlg.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int delay = argc > 1 ? atoi(argv[1]) : 0;
    QApplication app(argc, argv);
    CqirTesterDlg dlg;
    QTimer::singleShot(delay, [&] { dlg.EndDialog(IDCANCEL); });
    dlg.DoModal();
    return 0;
}
