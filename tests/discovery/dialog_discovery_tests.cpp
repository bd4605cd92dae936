// The real dialog over the veth link: its worker finds the fake stations,
// and each drop-down of the station box offers what was found so far, also
// while the worker is still appending.
#include <gtest/gtest.h>

#include <qivtesting/threads.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "StationList.h"
#include "fake_station.h"
#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"
#include "veth_link.h"

namespace {

using qivtest::BoxItems;

// Drops the station box's list down and closes it again.
void DropDown(CqirTesterDlg& dlg)
{
    auto* combo = static_cast<QComboBox*>(qivtest::Control(dlg, IDC_COMBO_STATION));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 2000));
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !combo->view()->isVisible(); }, 2000));
}

TEST(DialogDiscovery, StationBoxOffersFoundStationsAtEachDropDown)
{
    ASSERT_TRUE(qivtest::OpenVethLink());
    qivtest::FakeStation station({"{\"jsbh\":\"qiv-c\"}", "{\"jsbh\":\"qiv-a\"}", "not json", "{\"jsbh\":\"qiv-b\"}"},
                                 {"{\"jsbh\":\"qiv-a\"}"});
    ASSERT_TRUE(station.Listening());
    qivtesting::threads::StartGivenWorkers();

    CqirTesterDlg dlg;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(qivtest::Window(dlg)));
        // While the worker appends: every drop-down shows a list that only grows.
        size_t last = 0;
        for (int i = 0; i < 50 && !qivtesting::threads::WaitForWorkers(0); ++i) {
            DropDown(dlg);
            size_t n = BoxItems(dlg.m_cbStation).size();
            EXPECT_GE(n, last);
            last = n;
        }
        EXPECT_TRUE(qivtesting::threads::WaitForWorkers(10000));
        DropDown(dlg);
        EXPECT_EQ(BoxItems(dlg.m_cbStation), (std::vector<std::string>{"qiv-a", "qiv-b", "qiv-c"}));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

}  // namespace
