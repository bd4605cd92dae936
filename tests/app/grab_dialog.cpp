// Test-only tool: opens the main dialog on the offscreen platform, saves a
// picture of it to the PNG file named by its argument, and closes it.
// Run it inside a network namespace of its own.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include <qivtesting/ui.h>
#include <qivtesting/threads.h>

#include "framework.h"
#include "qirTesterDlg.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A picture needs no discovery, and nothing may be broadcast from here.
    qivtesting::threads::StartNoWorkers();
    CqirTesterDlg dlg;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText("{\"cmd\":\"list\"}");
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText("\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC");  // 连接失败
        saved = qivui::testing::WidgetFromHandle(dlg.m_hWnd)->grab().save(QString::fromLocal8Bit(argv[1]));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    return saved ? 0 : 1;
}
