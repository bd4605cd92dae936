// Test-only tool: the station box as the operator sees it on a real X
// server (an Xvfb of its own, in a network namespace of its own). Puts
// three identifiers in the station list, opens the box with a real click,
// picks the second item with another, and saves two pictures of the screen:
// <prefix>-open.png with the list dropped down, <prefix>-picked.png after
// the pick. Prints the selected station.
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include <qivtesting/ui.h>

#include <QAbstractItemView>
#include <QComboBox>

#include "StationList.h"
#include "framework.h"
#include "qirTesterDlg.h"
#include "xvfb_program.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s prefix\n", argv[0]);
        return 2;
    }
    qivtest::Xvfb xvfb;
    if (!qivtest::StartOnOwnXvfb(xvfb))
        return 2;
    QApplication app(argc, argv);
    qivtest::XInput input(xvfb.Display());
    const QString prefix = QString::fromLocal8Bit(argv[1]);

    CqirTesterDlg dlg;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        QWidget* window = qivui::testing::WidgetFromHandle(dlg.m_hWnd);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            std::fprintf(stderr, "the dialog did not become active\n");
        for (const char* id : {"QIV-0003", "qiv-0001", "qiv-0002"})
            AppendStationId(id);
        auto* box = qobject_cast<QComboBox*>(qivui::testing::WidgetFromHandle(dlg.m_cbStation.m_hWnd));
        const QPoint arrow = box->mapToGlobal(QPoint(box->width() - 6, box->height() / 2));
        input.Click(arrow.x(), arrow.y());
        if (!QTest::qWaitFor([&] { return box->view()->isVisible(); }, 5000))
            std::fprintf(stderr, "the list did not drop down\n");
        QTest::qWait(300);
        QAbstractItemView* view = box->view();
        const QPoint second = view->viewport()->mapToGlobal(view->visualRect(view->model()->index(1, 0)).center());
        input.MoveTo(second.x(), second.y());
        QTest::qWait(300);
        saved = QGuiApplication::primaryScreen()->grabWindow(0).save(prefix + "-open.png");
        QTest::qWait(QApplication::doubleClickInterval());
        input.Click(second.x(), second.y());
        if (!QTest::qWaitFor([&] { return !box->view()->isVisible(); }, 5000))
            std::fprintf(stderr, "the list did not close\n");
        QTest::qWait(300);
        saved = QGuiApplication::primaryScreen()->grabWindow(0).save(prefix + "-picked.png") && saved;
        std::printf("selected station: %s\n", g_selectedStation.GetString());
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    return saved ? 0 : 1;
}
