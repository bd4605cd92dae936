// The mount, unmount and search buttons of the main dialog against a station
// server on loopback: what goes out, what the fields show, and the check.
// Narrow literals here are code page 936, as in the program.
#include <gtest/gtest.h>

#include <qivtesting/winsock.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"
#include "station_server.h"

namespace {

using qivtest::BoxItems;
using qivtest::CaseName;
using qivtest::Control;
using qivtest::OwnDisabled;
using qivtest::PortText;
using qivtest::RunDialog;
using qivtest::StationServer;
using qivtest::Text;
using qivtest::Window;

const char kEarlierSend[] = "{\"typed\":1}";
const char kEarlierReply[] = "earlier reply";

void SetText(CWnd& dlg, int id, const CString& s) { dlg.GetDlgItem(id)->SetWindowText(s); }

// Every exchange ends the socket library it started; no window is left.
class StationRequest : public qivtest::DialogTest {
protected:
    void SetUp() override { m_starts = qivws::testing::StartCount(); }
    void TearDown() override
    {
        qivtest::DialogTest::TearDown();
        EXPECT_EQ(m_starts, qivws::testing::StartCount());
    }
    int m_starts = 0;
};

// --- Requests that go out ---------------------------------------------------

struct WireCase {
    const char* name;
    int button;
    std::string station;  // g_selectedStation
    const char* com;
    const char* slot;
    std::string wire;     // every byte the server receives
};

void PrintTo(const WireCase& c, std::ostream* os) { *os << c.name; }

const WireCase kWireCases[] = {
    {"Mount", IDC_BUTTON_MOUNT, "中\"站\\1", " 7", "12ab",
     "{\"biz\":\"/xok/mount\",\"params\":{\"qiv\":\"中\\\"站\\\\1\",\"com\":7,\"slot\":12}}"},
    {"Unmount", IDC_BUTTON_UNMOUNT, "st\t\x81\x5c", "-3", "99999999999",
     "{\"biz\":\"/xok/unmount\",\"params\":{\"qiv\":\"st\\t\x81\\\\\",\"com\":-3,\"slot\":2147483647,\"down\":1}}"},
    // Nothing is checked: every field but IP and port may be empty.
    {"ListWithEverythingElseEmpty", IDC_BUTTON_SEARCH, "", "", "", "{\"biz\":\"/qiv/list\"}"},
    {"ListWithAStationPicked", IDC_BUTTON_SEARCH, "st-b", "1", "2", "{\"biz\":\"/qiv/list\"}"},
};

class WireRequests : public StationRequest, public testing::WithParamInterface<WireCase> {};

// The command goes out byte for byte and is printed first; the send field
// shows it afterwards, the reply field the reply; the button is disabled
// while the server holds the request; the station box, g_selectedStation and
// the other fields stay as they were.
TEST_P(WireRequests, SendTheirCommand)
{
    const WireCase& c = GetParam();
    CqirTesterDlg dlg;
    QPointer<QWidget> button;
    std::atomic<int> disabledOnRequest{-1};
    qivtest::StationScript script = qivtest::Reply("{\"r\":0}\n");
    script.onRequest = [&] { disabledOnRequest = button && OwnDisabled(button) ? 1 : 0; };
    StationServer server(script);
    const bool emptyFields = c.station.empty();
    std::string out;
    RunDialog(dlg, [&] {
        button = Control(dlg, c.button);
        g_selectedStation = CString(c.station);
        if (!emptyFields) {
            for (const char* s : {"st-c", "st-a", "st-b"})
                dlg.m_cbStation.AddString(s);
            dlg.m_cbStation.SetCurSel(1);
        }
        SetText(dlg, IDC_EDIT_COM, c.com);
        SetText(dlg, IDC_EDIT_SLOT, c.slot);
        SetText(dlg, IDC_EDIT_SEND, emptyFields ? "" : kEarlierSend);
        SetText(dlg, IDC_EDIT_REPLY, emptyFields ? "" : kEarlierReply);
        SetText(dlg, IDC_EDIT_PORT, PortText(server.Port()));

        std::fflush(stdout);
        testing::internal::CaptureStdout();
        QTest::mouseClick(button, Qt::LeftButton);
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND).str(), c.wire);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY).str(), "{\"r\":0}\r\n");
        EXPECT_FALSE(OwnDisabled(button));
        EXPECT_EQ(g_selectedStation.str(), c.station);
        EXPECT_EQ(Text(dlg, IDC_EDIT_COM), c.com);
        EXPECT_EQ(Text(dlg, IDC_EDIT_SLOT), c.slot);
        EXPECT_EQ(Text(dlg, IDC_EDIT_IP), "127.0.0.1");
        if (emptyFields) {
            EXPECT_EQ(dlg.m_cbStation.GetCount(), 0);
        } else {
            EXPECT_EQ(BoxItems(dlg.m_cbStation), (std::vector<std::string>{"st-a", "st-b", "st-c"}));
            EXPECT_EQ(dlg.m_cbStation.GetCurSel(), 1);
        }
    });
    ASSERT_TRUE(server.WaitServed(5000));
    EXPECT_EQ(server.Served().at(0).received, c.wire);
    EXPECT_EQ(disabledOnRequest, 1);
    EXPECT_EQ(out.rfind("send: " + c.wire + "\n", 0), 0u) << out;
}

INSTANTIATE_TEST_SUITE_P(StationRequest, WireRequests, testing::ValuesIn(kWireCases),
                         CaseName<WireCase>);

// After a mount the send field holds the command; the send button then sends
// it as typed text, and it passes that request's JSON check.
TEST_F(StationRequest, MountedCommandCanBeSentAgain)
{
    const std::string wire = "{\"biz\":\"/xok/mount\",\"params\":{\"qiv\":\"站点-1\",\"com\":3,\"slot\":4}}";
    StationServer server(qivtest::Reply("ok"), 2);
    CqirTesterDlg dlg;
    bool boxShown = false;
    RunDialog(dlg, [&] {
        g_selectedStation = "站点-1";
        SetText(dlg, IDC_EDIT_COM, "3");
        SetText(dlg, IDC_EDIT_SLOT, "4");
        SetText(dlg, IDC_EDIT_PORT, PortText(server.Port()));
        QTest::mouseClick(Control(dlg, IDC_BUTTON_MOUNT), Qt::LeftButton);
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND).str(), wire);

        SetText(dlg, IDC_EDIT_REPLY, "");
        // A box of a failed check would be answered here; the timer ends with the test.
        QTimer watch;
        watch.callOnTimeout([&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxShown = true;
                box->buttons().front()->click();
            }
        });
        watch.start(0);
        QTest::mouseClick(Control(dlg, IDC_BUTTON_SEND), Qt::LeftButton);
        watch.stop();
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "ok");
    });
    EXPECT_FALSE(boxShown);
    ASSERT_TRUE(server.WaitServed(5000));
    auto served = server.Served();
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0].received, wire);
    EXPECT_EQ(served[1].received, wire);
}

// --- The check ----------------------------------------------------------------

struct RefusedCase {
    const char* name;
    int button;
    const char* station;
    const char* com;
    const char* slot;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

const RefusedCase kRefusedCases[] = {
    {"MountWithoutStation", IDC_BUTTON_MOUNT, "", "1", "2"},
    {"UnmountWithoutStation", IDC_BUTTON_UNMOUNT, "", "1", "2"},
    {"MountWithoutCom", IDC_BUTTON_MOUNT, "st-1", "", "2"},
    {"UnmountWithoutSlot", IDC_BUTTON_UNMOUNT, "st-1", "1", ""},
};

class RefusedRequests : public StationRequest, public testing::WithParamInterface<RefusedCase> {};

// The message box is up with the button disabled; afterwards the button is
// enabled, the send and reply fields are as they were, nothing was printed,
// and the next request is the server's first connection.
TEST_P(RefusedRequests, ShowTheMessageAndSendNothing)
{
    const RefusedCase& c = GetParam();
    StationServer server(qivtest::Reply("ok"));
    CqirTesterDlg dlg;
    std::shared_ptr<qivtest::BoxSeen> seen;
    bool buttonDisabledWhileUp = false;
    std::string out;
    RunDialog(dlg, [&] {
        QPointer<QWidget> button = Control(dlg, c.button);
        g_selectedStation = c.station;
        SetText(dlg, IDC_EDIT_COM, c.com);
        SetText(dlg, IDC_EDIT_SLOT, c.slot);
        SetText(dlg, IDC_EDIT_SEND, kEarlierSend);
        SetText(dlg, IDC_EDIT_REPLY, kEarlierReply);
        SetText(dlg, IDC_EDIT_PORT, PortText(server.Port()));
        seen = qivtest::AnswerNextBox(Window(dlg), [&] { buttonDisabledWhileUp = button && OwnDisabled(button); });

        std::fflush(stdout);
        testing::internal::CaptureStdout();
        QTest::mouseClick(button, Qt::LeftButton);
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();

        EXPECT_FALSE(OwnDisabled(button));
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND), kEarlierSend);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), kEarlierReply);

        QTest::mouseClick(Control(dlg, IDC_BUTTON_SEARCH), Qt::LeftButton);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "ok");
    });
    EXPECT_TRUE(seen->shown);
    EXPECT_EQ(seen->text, QStringLiteral("QIV，COM，SLOT均不能为空"));
    EXPECT_TRUE(buttonDisabledWhileUp);
    EXPECT_EQ(out, "");
    ASSERT_TRUE(server.WaitServed(5000));
    EXPECT_EQ(server.Served().at(0).received, "{\"biz\":\"/qiv/list\"}");
}

INSTANTIATE_TEST_SUITE_P(StationRequest, RefusedRequests, testing::ValuesIn(kRefusedCases),
                         CaseName<RefusedCase>);

}  // namespace
