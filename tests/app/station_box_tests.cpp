// The station box of the main dialog on Qt's offscreen platform: the refill
// from the station list when its list drops down, the operator's pick, and
// what never becomes a pick. Narrow literals here are code page 936, as in
// the program.
#include <gtest/gtest.h>

#include <qivtesting/threads.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "StationList.h"
#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"

namespace {

using qivtest::kLeftOpen;
using qivtest::RunDialog;
using qivtest::Text;

QComboBox* Box(CqirTesterDlg& dlg)
{
    return qobject_cast<QComboBox*>(qivtest::Control(dlg, IDC_COMBO_STATION));
}

bool ListOpen(QComboBox* box)
{
    return box->view()->isVisible();
}

// The ways the operator drops the list down.
enum class Open { F4, AltDown, AltUp, Mouse };

void OpenList(QComboBox* box, Open how = Open::F4)
{
    box->setFocus();
    switch (how) {
    case Open::F4: QTest::keyClick(box, Qt::Key_F4); break;
    case Open::AltDown: QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier); break;
    case Open::AltUp: QTest::keyClick(box, Qt::Key_Up, Qt::AltModifier); break;
    case Open::Mouse: QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2)); break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListOpen(box); }));
}

void CloseList(QComboBox* box)
{
    QTest::keyClick(box->view(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ListOpen(box); }));
}

CString EditText(CqirTesterDlg& dlg)
{
    CString s;
    dlg.m_cbStation.GetWindowText(s);
    return s;
}

using StationBox = qivtest::DialogTest;

// With nothing found the list has nothing to drop down (Qt opens no empty
// list); the refill still runs and clears what was typed.
TEST_F(StationBox, DropDownBeforeAnyIdentifierLeavesItEmpty)
{
    CqirTesterDlg dlg;
    INT_PTR r = RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), "typed");
        QTest::keyClick(box, Qt::Key_F4);
        EXPECT_EQ(EditText(dlg), "");
        EXPECT_EQ(dlg.m_cbStation.GetCount(), 0);
        EXPECT_EQ(dlg.m_cbStation.GetCurSel(), CB_ERR);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_TRUE(g_selectedStation.IsEmpty());
    });
    EXPECT_EQ(r, kLeftOpen);
}

// Appended in the opposite order: the box sorts them without regard to case,
// shows the first one, and nothing is picked yet, so a mount is refused.
// Every way of dropping the list down refills it.
TEST_F(StationBox, RefillShowsTheListSortedWithTheFirstShownNotPicked)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        for (const char* id : {"st-c", "ST-B", "st-a", "站"})
            AppendStationId(id);
        for (Open how : {Open::F4, Open::AltDown, Open::AltUp, Open::Mouse}) {
            SCOPED_TRACE(static_cast<int>(how));
            OpenList(box, how);
            EXPECT_EQ(qivtest::BoxItems(dlg.m_cbStation), (std::vector<std::string>{"st-a", "ST-B", "st-c", "站"}));
            EXPECT_EQ(dlg.m_cbStation.GetCurSel(), 0);
            EXPECT_EQ(EditText(dlg), "st-a");
            CloseList(box);
            EXPECT_TRUE(g_selectedStation.IsEmpty());
        }
        // The box shows a station, but none is picked: a mount is refused.
        dlg.GetDlgItem(IDC_EDIT_COM)->SetWindowText("1");
        dlg.GetDlgItem(IDC_EDIT_SLOT)->SetWindowText("2");
        auto seen = qivtest::AnswerNextBox(qivtest::Window(dlg));
        QTest::mouseClick(qivtest::Control(dlg, IDC_BUTTON_MOUNT), Qt::LeftButton);
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, QStringLiteral("QIV，COM，SLOT均不能为空"));
        EXPECT_TRUE(Text(dlg, IDC_EDIT_SEND).IsEmpty());
    });
}

UINT AppendAtOnce(LPVOID)
{
    AppendStationId("qiv-first");
    return 0;
}

// The opening empties what an earlier opening left before it starts its
// worker: a station the worker finds ahead of the dialog's next step is
// offered at the first drop-down, and only it.
TEST_F(StationBox, OpeningKeepsWhatItsWorkerFindsAtOnce)
{
    AppendStationId("qiv-earlier");
    g_selectedStation = "qiv-earlier";
    qivtesting::threads::RunInsteadToItsEnd(&AppendAtOnce);
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        EXPECT_TRUE(g_selectedStation.IsEmpty());
        OpenList(Box(dlg));
        EXPECT_EQ(qivtest::BoxItems(dlg.m_cbStation), (std::vector<std::string>{"qiv-first"}));
    });
    qivtesting::threads::StartNoWorkers();
}

struct PickCase {
    const char* name;
    std::function<void(QComboBox*)> pickSecond;  // with the refilled list open
};

void ClickItem(QComboBox* box, int row)
{
    QAbstractItemView* view = box->view();
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    // The list ignores a release that follows its opening too closely.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

const PickCase kPicks[] = {
    {"MouseInTheList", [](QComboBox* box) { ClickItem(box, 1); }},
    {"ArrowInTheOpenListThenEsc",
     [](QComboBox* box) {
         QTest::keyClick(box->view(), Qt::Key_Down);
         CloseList(box);
     }},
    {"ArrowInTheOpenListThenEnter",
     [](QComboBox* box) {
         QTest::keyClick(box->view(), Qt::Key_Down);
         QTest::keyClick(box->view(), Qt::Key_Return);
     }},
    {"ArrowInTheClosedList",
     [](QComboBox* box) {
         CloseList(box);
         QTest::keyClick(box, Qt::Key_Down);
     }},
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class Pick : public StationBox, public ::testing::WithParamInterface<PickCase> {};

// The pick sets the selected station; a later drop-down shows the first item
// again and keeps the pick.
TEST_P(Pick, SetsTheSelectedStationThatTheNextRefillKeeps)
{
    CqirTesterDlg dlg;
    INT_PTR r = RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        AppendStationId("qiv-2");
        AppendStationId("qiv-1");
        OpenList(box);
        GetParam().pickSecond(box);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ListOpen(box); }));
        EXPECT_EQ(g_selectedStation, "qiv-2");
        EXPECT_EQ(EditText(dlg), "qiv-2");

        OpenList(box);
        EXPECT_EQ(dlg.m_cbStation.GetCurSel(), 0);
        EXPECT_EQ(EditText(dlg), "qiv-1");
        CloseList(box);
        EXPECT_EQ(g_selectedStation, "qiv-2");
    });
    // Neither Enter nor Esc in the open list ended the dialog.
    EXPECT_EQ(r, kLeftOpen);
}

INSTANTIATE_TEST_SUITE_P(StationBox, Pick, ::testing::ValuesIn(kPicks),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

TEST_F(StationBox, FirstItemCanBePickedAsShown)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        AppendStationId("qiv-1");
        AppendStationId("qiv-2");
        OpenList(box);
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(g_selectedStation, "qiv-1");
    });
}

TEST_F(StationBox, DuplicateIdentifierGivesTwoItems)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        for (const char* id : {"dup", "other", "dup"})
            AppendStationId(id);
        OpenList(Box(dlg));
        EXPECT_EQ(qivtest::BoxItems(dlg.m_cbStation), (std::vector<std::string>{"dup", "dup", "other"}));
    });
}

// Typed text is no pick, also when it equals an item and the focus leaves or
// the operator moves on with Tab; the next refill clears it.
TEST_F(StationBox, TypedTextReachesNothing)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        AppendStationId("qiv-1");
        AppendStationId("qiv-2");
        OpenList(box);
        CloseList(box);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "qiv-2");
        EXPECT_EQ(EditText(dlg), "qiv-2");
        QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus());
        qivtest::Control(dlg, IDC_EDIT_COM)->setFocus();
        EXPECT_TRUE(g_selectedStation.IsEmpty());
        EXPECT_EQ(dlg.m_cbStation.GetCurSel(), 0);

        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), "typed");
        OpenList(box);
        EXPECT_EQ(EditText(dlg), "qiv-1");
        CloseList(box);
        EXPECT_TRUE(g_selectedStation.IsEmpty());
    });
}

TEST_F(StationBox, IdentifierAppendedWhileOpenShowsAtTheNextDropDown)
{
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        AppendStationId("qiv-1");
        OpenList(box);
        AppendStationId("qiv-0");
        EXPECT_EQ(qivtest::BoxItems(dlg.m_cbStation), (std::vector<std::string>{"qiv-1"}));
        CloseList(box);
        OpenList(box);
        EXPECT_EQ(qivtest::BoxItems(dlg.m_cbStation), (std::vector<std::string>{"qiv-0", "qiv-1"}));
    });
}

// Bytes the code page lacks show as "?" and stay with the item, so the pick
// gives back exactly what was appended.
TEST_F(StationBox, BytesInvalidInTheCodePageSurviveThePick)
{
    const CString odd("st\x81");
    const CString odder("\xFFq");
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QComboBox* box = Box(dlg);
        AppendStationId(odd);
        AppendStationId(odder);
        OpenList(box);
        EXPECT_EQ(box->itemText(0), QStringLiteral("?q"));
        EXPECT_EQ(box->itemText(1), QStringLiteral("st?"));
        char buf[16] = {};
        EXPECT_EQ(dlg.m_cbStation.GetLBText(1, buf), 3);
        EXPECT_EQ(std::string(buf), std::string(odd.GetString()));
        EXPECT_EQ(dlg.m_cbStation.GetLBTextLen(0), 2);
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(g_selectedStation, odder);
        OpenList(box);
        QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        EXPECT_EQ(g_selectedStation, odd);
    });
}

}  // namespace
