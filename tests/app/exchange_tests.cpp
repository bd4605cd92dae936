// The send button of the main dialog against servers on loopback: the
// checks before a request, the exchange, and what the reply field shows.
// Narrow literals here are code page 936, as in the program.
#include <gtest/gtest.h>

#include <qivtesting/tcp_reply_limits.h>
#include <qivtesting/winsock.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"
#include "station_server.h"
#include "TcpClient.h"

namespace {

using qivtest::BoxSeen;
using qivtest::CaseName;
using qivtest::Control;
using qivtest::OwnDisabled;
using qivtest::PortText;
using qivtest::RunDialog;
using qivtest::Text;
using qivtest::Type;
using qivtest::Window;
using qivtest::ReplyEnd;
using qivtest::StationScript;
using qivtest::StationServer;

const char kRequest[] = "{\"cmd\":\"list\",\"x\":1}";  // 20 bytes
const char kEarlier[] = "earlier reply";

void Fill(CqirTesterDlg& dlg, const CString& send, const CString& ip, const CString& port)
{
    dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText(send);
    dlg.GetDlgItem(IDC_EDIT_IP)->SetWindowText(ip);
    dlg.GetDlgItem(IDC_EDIT_PORT)->SetWindowText(port);
}

void ClickSend(CqirTesterDlg& dlg)
{
    QTest::mouseClick(Control(dlg, IDC_BUTTON_SEND), Qt::LeftButton);
}

// A box seen while it was up, with the send button's own state then.
struct SendBoxSeen {
    std::shared_ptr<BoxSeen> box;
    std::shared_ptr<bool> sendButtonDisabled;
    BoxSeen* operator->() const { return box.get(); }
};

SendBoxSeen AnswerNextBox(CqirTesterDlg& dlg)
{
    auto sendButtonDisabled = std::make_shared<bool>(false);
    QPointer<QWidget> button = Control(dlg, IDC_BUTTON_SEND);
    auto box = qivtest::AnswerNextBox(Window(dlg), [=] { *sendButtonDisabled = button && OwnDisabled(button); });
    return {box, sendButtonDisabled};
}

// Every exchange ends the socket library it started; bounds lowered by a
// test are restored.
class SendButton : public qivtest::DialogTest {
protected:
    void SetUp() override
    {
        m_starts = qivws::testing::StartCount();
        m_limits = g_tcpReplyLimits;
    }
    void TearDown() override
    {
        g_tcpReplyLimits = m_limits;
        qivtest::DialogTest::TearDown();
        EXPECT_EQ(m_starts, qivws::testing::StartCount());
    }

    int m_starts = 0;
    TcpReplyLimits m_limits{};
};

// --- How one exchange ends ------------------------------------------------

StationScript Chunks(std::vector<std::string> chunks, int pauseMs, ReplyEnd end = ReplyEnd::Close)
{
    StationScript s;
    s.chunks = std::move(chunks);
    s.pauseMs = pauseMs;
    s.end = end;
    return s;
}

struct OutcomeCase {
    const char* name;
    std::optional<StationScript> server;  // none: nothing listens
    std::string reply;                    // what the reply field holds afterwards
    size_t maxBytes = 0;                  // a lower bound on one reply; 0: the program's own
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

const OutcomeCase kOutcomeCases[] = {
    {"NoServerListening", std::nullopt, "连接失败"},
    {"ReplyWithLineBreaks", qivtest::Reply("a\nb\r\nc\n"), "a\r\nb\r\r\nc\r\n"},
    {"DoubleByteReply", qivtest::Reply("{\"r\":\"挂载成功\"}"), "{\"r\":\"挂载成功\"}"},
    {"ClosedWithoutReply", Chunks({}, 0), ""},
    // The empty chunk only makes the pause before the reset.
    {"ResetMidReply", Chunks({"part", ""}, 300, ReplyEnd::Reset), "接收超时"},
    {"ReplyPastTheSizeBound", qivtest::Reply(std::string(5000, 'x')), "接收超时", 4096},
    {"SlowPartThenSilence", Chunks({"part"}, 0, ReplyEnd::StayOpen), "接收超时"},
};

class Outcomes : public SendButton, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcomes, ReplyFieldShowsTheReplyOrOneFailureText)
{
    const OutcomeCase& c = GetParam();
    if (c.maxBytes)
        g_tcpReplyLimits.maxBytes = c.maxBytes;
    std::unique_ptr<StationServer> server;
    if (c.server)
        server = std::make_unique<StationServer>(*c.server);
    const uint16_t port = server ? server->Port() : qivtest::UnusedPort();

    CqirTesterDlg dlg;
    std::string out;
    RunDialog(dlg, [&] {
        Fill(dlg, kRequest, "127.0.0.1", PortText(port));
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText(kEarlier);
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        ClickSend(dlg);
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(dlg.m_strReply.str(), c.reply);
        // The layer's edit takes a CR before a CR LF pair as part of the line
        // break, so only the member shows that pair exactly.
        if (c.reply.find("\r\r\n") == std::string::npos) {
            EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY).str(), c.reply);
        }
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND), kRequest);
        EXPECT_EQ(Text(dlg, IDC_EDIT_IP), "127.0.0.1");
        EXPECT_EQ(Text(dlg, IDC_EDIT_PORT), PortText(port));
        EXPECT_TRUE(dlg.m_btnSend.IsWindowEnabled());
    });
    // The client's diagnostic lines went to standard output, not the field;
    // the one close of the exchange succeeded (a second one would fail).
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.find("unsuccessful"), std::string::npos) << out;
    if (server) {
        ASSERT_TRUE(server->WaitServed());
        auto served = server->Served();
        ASSERT_EQ(served.size(), 1u);
        EXPECT_EQ(served[0].received, kRequest);
    }
}

INSTANTIATE_TEST_SUITE_P(SendButton, Outcomes, testing::ValuesIn(kOutcomeCases), CaseName<OutcomeCase>);

// A send that fails: the server resets the connection without reading,
// while a request far larger than what loopback buffers hold is still
// going out. The send field's length limit keeps such a text from being
// typed, so the exchange is run on the members directly, as a request
// handler runs it after its checks.
TEST_F(SendButton, SendFailureShowsItsText)
{
    StationServer server(qivtest::Silent(ReplyEnd::Reset));
    CString request;
    const CString line = "0123456789012345678901234567890123456789012345678901234567890123456789012345\r\n";
    while (request.GetLength() < 16 * 1024 * 1024)
        request += line;

    CqirTesterDlg dlg;
    std::string out;
    RunDialog(dlg, [&] {
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText(kEarlier);
        dlg.m_strSend = request;
        dlg.m_strIp = "127.0.0.1";
        dlg.m_strPort = PortText(server.Port());
        dlg.m_btnSend.EnableWindow(FALSE);
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        dlg.RunExchange(dlg.m_btnSend);
        std::fflush(stdout);
        out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY).str(), "发送失败");
        EXPECT_TRUE(dlg.m_strSend == request);
        EXPECT_TRUE(dlg.m_btnSend.IsWindowEnabled());
    });
    // The client's own line; the one close of the exchange succeeded.
    EXPECT_EQ(out, "send data failed\xA3\xA1\n");
    EXPECT_TRUE(server.WaitServed());
}

// The button is disabled from the click until the exchange has ended, seen
// from the server while the user-interface thread waits for the reply.
TEST_F(SendButton, ButtonIsDisabledWhileTheExchangeRuns)
{
    CqirTesterDlg dlg;
    std::atomic<int> disabledOnRequest{-1};
    QPointer<QWidget> button;
    StationScript script = qivtest::Reply("done");
    script.onRequest = [&] { disabledOnRequest = button && OwnDisabled(button) ? 1 : 0; };
    StationServer server(script);
    RunDialog(dlg, [&] {
        button = Control(dlg, IDC_BUTTON_SEND);
        Fill(dlg, kRequest, "127.0.0.1", PortText(server.Port()));
        ClickSend(dlg);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "done");
        EXPECT_FALSE(OwnDisabled(button));
    });
    ASSERT_TRUE(server.WaitServed(5000));
    EXPECT_EQ(server.Served().at(0).received, kRequest);
    EXPECT_EQ(disabledOnRequest, 1);
}

// A button pressed with Enter keeps the focus through its request, as on
// Windows: the next Enter presses it again instead of reaching a field
// (where Enter would close the dialog). Also after a failed check's box.
TEST_F(SendButton, EnterOnTheSendButtonCanBeRepeated)
{
    StationServer server(qivtest::Reply("ok"), 2);
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        QWidget* button = Control(dlg, IDC_BUTTON_SEND);
        Fill(dlg, kRequest, "127.0.0.1", PortText(server.Port()));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "ok");
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 5000));

        dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText("[1,");
        auto box = AnswerNextBox(dlg);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(box->shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, 5000));

        dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText(kRequest);
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText("");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "ok");
        EXPECT_TRUE(Window(dlg)->isVisible());
    });
    EXPECT_TRUE(server.WaitServed(5000));
    EXPECT_EQ(server.Served().size(), 2u);
}

// Each exchange replaces what the field showed, by a reply or a failure text
// alike, and also by an empty reply.
TEST_F(SendButton, EachRequestReplacesTheFormerReply)
{
    struct Step {
        std::optional<StationScript> server;
        std::string reply;
    };
    const Step steps[] = {
        {qivtest::Reply("first reply, the longest\n"), "first reply, the longest\r\n"},
        {qivtest::Reply("2nd"), "2nd"},
        {std::nullopt, "连接失败"},
        {Chunks({}, 0), ""},
        {qivtest::Reply("ok"), "ok"},
    };
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        for (const Step& s : steps) {
            SCOPED_TRACE(s.reply);
            std::unique_ptr<StationServer> server;
            if (s.server)
                server = std::make_unique<StationServer>(*s.server);
            Fill(dlg, kRequest, "127.0.0.1", PortText(server ? server->Port() : qivtest::UnusedPort()));
            ClickSend(dlg);
            EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY).str(), s.reply);
        }
    });
}

// What the operator types goes out byte for byte: code page 936 text, line
// breaks as CR LF pairs, the comment and the text after the value included.
TEST_F(SendButton, TypedRequestGoesOutAsTyped)
{
    StationServer server(qivtest::Reply("{\"r\":0}\n"));
    CqirTesterDlg dlg;
    RunDialog(dlg, [&] {
        Fill(dlg, "", "127.0.0.1", PortText(server.Port()));
        QWidget* send = Control(dlg, IDC_EDIT_SEND);
        send->setFocus();
        QTest::keyClicks(send, "{");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "\"cmd\": \"list\", \"note\": \"");
        Type(send, QStringLiteral("中文"));
        QTest::keyClicks(send, "\"");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "} // all");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "tail");
        Control(dlg, IDC_BUTTON_SEND)->setFocus();
        QTest::keyClick(Control(dlg, IDC_BUTTON_SEND), Qt::Key_Return);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "{\"r\":0}\r\n");
    });
    ASSERT_TRUE(server.WaitServed());
    EXPECT_EQ(server.Served().at(0).received,
              "{\r\n\"cmd\": \"list\", \"note\": \"中文\"\r\n} // all\r\ntail");
}

// --- Checks that fail -----------------------------------------------------

const QString kFillText = QStringLiteral("发送数据，IP地址，端口号均不能为空");
const QString kJsonText = QStringLiteral("发送的数据格式不合法");

struct CheckCase {
    const char* name;
    std::string send;
    const char* ip;
    bool port;  // the server's port, else an empty field
    QString box;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

const CheckCase kCheckCases[] = {
    {"EmptySend", "", "127.0.0.1", true, kFillText},
    {"EmptyIp", kRequest, "", true, kFillText},
    {"EmptyPort", kRequest, "127.0.0.1", false, kFillText},
    {"BlanksAndLineBreaksOnly", "  \r\n\t\r\n", "127.0.0.1", true, kJsonText},
    {"SingleQuotes", "{'cmd':'list'}", "127.0.0.1", true, kJsonText},
    {"NestedDeeperThanTheLimit", std::string(2000, '[') + std::string(2000, ']'), "127.0.0.1", true, kJsonText},
};

class FailedChecks : public SendButton, public testing::WithParamInterface<CheckCase> {};

// The box is the dialog's own; nothing is sent, the reply field keeps its
// text, and the dialog goes on working: the next request is the server's
// first connection.
TEST_P(FailedChecks, ShowTheirBoxAndSendNothing)
{
    const CheckCase& c = GetParam();
    StationServer server(qivtest::Reply("ok"));
    CqirTesterDlg dlg;
    SendBoxSeen box;
    RunDialog(dlg, [&] {
        Fill(dlg, CString(c.send), c.ip, c.port ? PortText(server.Port()) : CString());
        dlg.GetDlgItem(IDC_EDIT_REPLY)->SetWindowText(kEarlier);
        box = AnswerNextBox(dlg);
        ClickSend(dlg);
        ASSERT_TRUE(box->shown);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), kEarlier);
        EXPECT_EQ(Text(dlg, IDC_EDIT_SEND).str(), c.send);
        EXPECT_TRUE(dlg.m_btnSend.IsWindowEnabled());
        EXPECT_TRUE(Window(dlg)->isEnabled());

        Fill(dlg, kRequest, "127.0.0.1", PortText(server.Port()));
        ClickSend(dlg);
        EXPECT_EQ(Text(dlg, IDC_EDIT_REPLY), "ok");
    });
    ASSERT_TRUE(box.box && box->shown);
    EXPECT_EQ(box->text, c.box);
    EXPECT_EQ(box->caption, QString::fromLocal8Bit(AfxGetAppName()));
    EXPECT_EQ(box->icon, QMessageBox::NoIcon);
    EXPECT_EQ(box->buttons, 1);
    EXPECT_TRUE(box->ownerDisabled);
    EXPECT_TRUE(*box.sendButtonDisabled);
    ASSERT_TRUE(server.WaitServed());
    EXPECT_EQ(server.Served().at(0).received, kRequest);
}

INSTANTIATE_TEST_SUITE_P(SendButton, FailedChecks, testing::ValuesIn(kCheckCases), CaseName<CheckCase>);

}  // namespace
