// CTcpClient against the scripted station server: results, reply text and
// the diagnostic lines, in order, for each way an exchange can go.
#include "TcpClient.h"

#include <qivtesting/tcp_reply_limits.h>
#include <qivtesting/winsock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "native_probe.h"
#include "station_server.h"

namespace {

using qivtest::ReplyEnd;
using qivtest::RequestEnd;
using qivtest::StationScript;
using qivtest::StationServer;
using Clock = std::chrono::steady_clock;

// The client's lines, in code page 936 ("\xA3\xA1" is the fullwidth "!").
const std::string kLoop = "recv loop \r\n";
const std::string kDone = "finally completed receving\r\n";
const std::string kRecvFailed = "receive data failed\xA3\xA1\n";
const std::string kConnectFailed = "connect failed\xA3\xA1\n";
const std::string kInitFailed = "WinSock init failed\xA3\xA1\n";
const std::string kCreateFailed = "scoket create failed\xA3\xA1\n";
const std::string kCloseFailed = "ERROR: closesocket unsuccessful\n";

const char kRequest[] = "{\"cmd\":\"list\",\"x\":1}";  // 20 bytes

struct Outcome {
    bool connected = false;
    bool sent = false;
    bool received = false;
    bool closed = false;
    std::string reply;
    std::string out;  // what the client printed
    double seconds = 0;
};

// One exchange in the order the dialog runs it, stopping at the first failed
// step of connect, send and receive, and closing in every case.
Outcome Exchange(const char* ip, int port, const char* request = kRequest)
{
    Outcome o;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    auto start = Clock::now();
    {
        CTcpClient client;
        client.InitWinSock();
        client.CreateSocket();
        CString text(request);
        CString reply;
        o.connected = client.Connect(ip, port);
        o.sent = o.connected && client.SendData(text);
        o.received = o.sent && client.ReceiveData(reply);
        o.closed = client.Close();
        o.reply = reply.str();
        EXPECT_EQ(request, text.str()) << "the request text is left as it was";
    }
    o.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fflush(stdout);
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

std::string Repeat(const std::string& s, size_t n)
{
    std::string r;
    for (size_t i = 0; i < n; ++i)
        r += s;
    return r;
}

// The client's lines, exactly, for a reply of replyBytes bytes appended in
// chunks the test cannot know: one "recv loop" per chunk, then last. Each
// chunk holds from 1 to 32767 bytes (the receive buffer less its zero).
void ExpectChunkLines(const std::string& out, size_t replyBytes, const std::string& last)
{
    ASSERT_GE(out.size(), last.size()) << out;
    const size_t chunks = (out.size() - last.size()) / kLoop.size();
    EXPECT_EQ(Repeat(kLoop, chunks) + last, out);
    EXPECT_GE(chunks * 32767, replyBytes);
    EXPECT_LE(chunks, replyBytes);
}

// Every exchange ends the socket library as often as it started it, unless
// a test says otherwise.
class TcpClientTest : public testing::Test {
protected:
    void SetUp() override { m_starts = qivws::testing::StartCount(); }
    void TearDown() override { EXPECT_EQ(m_starts, qivws::testing::StartCount()); }

    int m_starts = 0;
};

// --- The ways a reply can arrive ----------------------------------------

// How long an exchange takes: at once, or the 30-second receive wait (and
// not twice that).
struct Span {
    double minSeconds;
    double maxSeconds;
};
const Span kAtOnce = {0, 15};
const Span kReceiveWait = {29.5, 35};

struct ReplyCase {
    const char* name;
    StationScript script;
    bool received;
    std::string reply;
    std::string out;
    Span span;
};

StationScript Chunks(std::vector<std::string> chunks, int pauseMs, ReplyEnd end = ReplyEnd::Close,
                     RequestEnd requestEnd = RequestEnd::Json)
{
    StationScript s;
    s.chunks = std::move(chunks);
    s.pauseMs = pauseMs;
    s.end = end;
    s.requestEnd = requestEnd;
    return s;
}

const ReplyCase kReplyCases[] = {
    {"ThreeBytesThenClose", qivtest::Reply("abc"), true, "abc", kLoop + kDone, kAtOnce},
    {"CloseWithoutSending", Chunks({}, 0), true, "", kDone, kAtOnce},
    // Five bytes with a zero third: only "ab" counts; the next chunk whole.
    {"ZeroByteEndsItsChunkOnly", Chunks({std::string("ab\0cd", 5), "efg"}, 300), true, "abefg",
     kLoop + kLoop + kDone, kAtOnce},
    {"CharacterSplitBetweenChunks", Chunks({"\xA3", "\xA1"}, 300), true, "\xA3\xA1", kLoop + kLoop + kDone,
     kAtOnce},
    // The empty second chunk only makes the pause before the reset.
    {"ResetAfterPartOfTheReply", Chunks({"part", ""}, 300, ReplyEnd::Reset), false, "part", kLoop + kRecvFailed,
     kAtOnce},
    {"SlowReplyThenStayOpen", Chunks({"abc"}, 0, ReplyEnd::StayOpen), false, "abc", kLoop + kRecvFailed,
     kReceiveWait},
    // A server that wants a line end or a half-close never gets one.
    {"SlowServerWaitsForHalfClose", Chunks({"late"}, 0, ReplyEnd::Close, RequestEnd::LineEnd), false, "",
     kRecvFailed, kReceiveWait},
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class TcpClientReplyTest : public TcpClientTest, public testing::WithParamInterface<ReplyCase> {};

TEST_P(TcpClientReplyTest, ReceivesAndReports)
{
    const ReplyCase& c = GetParam();
    StationServer server(c.script);
    Outcome o = Exchange("127.0.0.1", server.Port());
    EXPECT_TRUE(o.connected);
    EXPECT_TRUE(o.sent);
    EXPECT_EQ(c.received, o.received);
    EXPECT_TRUE(o.closed);
    EXPECT_EQ(c.reply, o.reply);
    EXPECT_EQ(c.out, o.out);
    EXPECT_GE(o.seconds, c.span.minSeconds);
    EXPECT_LE(o.seconds, c.span.maxSeconds);
    ASSERT_TRUE(server.WaitServed(5000));
    // Whatever the server did, it got the request's bytes and nothing else.
    EXPECT_EQ(kRequest, server.Served().at(0).received);
}

INSTANTIATE_TEST_SUITE_P(Cases, TcpClientReplyTest, testing::ValuesIn(kReplyCases),
                         [](const testing::TestParamInfo<ReplyCase>& i) { return std::string(i.param.name); });

TEST_F(TcpClientTest, LongReplyIsAppendedWholeInChunks)
{
    std::string text;
    for (int i = 0; text.size() < 100000; ++i)
        text += std::to_string(i) + ",";
    StationServer server(qivtest::Reply(text));
    Outcome o = Exchange("127.0.0.1", server.Port());
    EXPECT_TRUE(o.received);
    EXPECT_EQ(text, o.reply);
    ExpectChunkLines(o.out, text.size(), kDone);
}

TEST_F(TcpClientTest, RequestGoesOutExactlyAsGivenWithoutHalfClose)
{
    StationServer server(qivtest::Reply("ok"));
    ASSERT_EQ(20u, sizeof(kRequest) - 1);
    Outcome o = Exchange("127.0.0.1", server.Port());
    EXPECT_TRUE(o.received);
    ASSERT_TRUE(server.WaitServed(5000));
    const qivtest::ServedConnection c = server.Served().at(0);
    EXPECT_EQ(std::string(kRequest), c.received);
    EXPECT_FALSE(c.clientEndedFirst);
}

// --- Connecting -----------------------------------------------------------

TEST_F(TcpClientTest, PortIsTakenModulo65536)
{
    struct {
        int serverPort;  // 0: ephemeral
        int offset;      // what the client is given, beside the server's port
    } cases[] = {{0, 65536}, {0, -65536}, {65535, -65536}};
    for (auto& c : cases) {
        StationServer server(qivtest::Reply("ok"), 1, static_cast<uint16_t>(c.serverPort));
        SCOPED_TRACE(server.Port());
        int given = server.Port() + c.offset;  // 65535 - 65536 is -1
        Outcome o = Exchange("127.0.0.1", given);
        EXPECT_TRUE(o.received) << o.out;
        EXPECT_EQ("ok", o.reply);
    }
}

TEST_F(TcpClientTest, TextThatIsNoDottedAddressFailsToConnect)
{
    // "localhost" would reach the server if it were looked up.
    StationServer server(qivtest::Reply("ok"));
    for (const char* ip : {"localhost", "", "127.0.0.1.", "127.0.0.256", "0.0.0.0"}) {
        SCOPED_TRACE(ip);
        Outcome o = Exchange(ip, server.Port());
        EXPECT_FALSE(o.connected);
        EXPECT_TRUE(o.closed);
        EXPECT_EQ(kConnectFailed, o.out);
    }
    EXPECT_TRUE(server.Served().empty());
}

TEST_F(TcpClientTest, NoServerListening)
{
    Outcome o = Exchange("127.0.0.1", qivtest::UnusedPort());
    EXPECT_FALSE(o.connected);
    EXPECT_TRUE(o.closed);
    EXPECT_EQ(kConnectFailed, o.out);
}

TEST_F(TcpClientTest, SendOnAResetConnectionFailsWithoutEndingTheProcess)
{
    StationServer server(qivtest::Silent(ReplyEnd::Reset));
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    CTcpClient client;
    client.InitWinSock();
    client.CreateSocket();
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    CString text(kRequest);
    // The server resets once the first request is there.
    bool sent = client.SendData(text);
    EXPECT_TRUE(sent);
    ASSERT_TRUE(server.WaitServed(5000));
    // The first send after a reset may still be taken; a later one fails.
    for (int i = 0; i < 50 && sent; ++i) {
        sent = client.SendData(text);
        Sleep(10);
    }
    EXPECT_TRUE(client.Close());
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(sent);
    EXPECT_EQ("send data failed\xA3\xA1\n", out);
}

// --- A socket that could not be made --------------------------------------

TEST_F(TcpClientTest, FailedCreateSocketThenConnectAndCloseKeepsTheStart)
{
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    bool created, connected, closed;
    {
        CTcpClient client;
        ASSERT_TRUE(client.InitWinSock());
        probe::DescriptorsExhausted full;
        created = client.CreateSocket();
        connected = client.Connect("127.0.0.1", 7790);
        closed = client.Close();
    }
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(created);
    EXPECT_FALSE(connected);
    EXPECT_FALSE(closed);
    EXPECT_EQ(kCreateFailed + kConnectFailed + kCloseFailed, out);
    // Close did not end the library: the start is still counted.
    EXPECT_EQ(m_starts + 1, qivws::testing::StartCount());
    WSACleanup();
}

TEST_F(TcpClientTest, FailedStartGoesOnToFailedSteps)
{
    qivws::testing::FailNextStartups(1);
    Outcome o = Exchange("127.0.0.1", 7790);
    EXPECT_FALSE(o.connected);
    EXPECT_FALSE(o.closed);
    EXPECT_EQ(kInitFailed + kCreateFailed + kConnectFailed + kCloseFailed, o.out);
}

// --- Robustness and the bounds on one reply -------------------------------

TEST_F(TcpClientTest, ManyExchangesLeaveNoDescriptorOpen)
{
    const int kExchanges = 10000;
    StationServer server(qivtest::Reply("ok"), kExchanges);
    const int fds = probe::OpenDescriptorCount();
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    int good = 0;
    for (int i = 0; i < kExchanges; ++i) {
        CTcpClient client;
        client.InitWinSock();
        client.CreateSocket();
        CString text(kRequest), reply;
        if (client.Connect("127.0.0.1", server.Port()) && client.SendData(text) && client.ReceiveData(reply) &&
            reply == "ok")
            ++good;
        client.Close();
    }
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(kExchanges, good);
    EXPECT_EQ(static_cast<size_t>(kExchanges) * (kLoop + kDone).size(), out.size());
    // The server's side of the last connection closes once it has seen the
    // client's close.
    EXPECT_TRUE(server.WaitServed(10000));
    EXPECT_EQ(fds, probe::OpenDescriptorCount());
}

// Lowers the bounds for one test.
class TcpReplyBoundTest : public TcpClientTest {
protected:
    void SetUp() override
    {
        TcpClientTest::SetUp();
        m_saved = g_tcpReplyLimits;
    }
    void TearDown() override
    {
        g_tcpReplyLimits = m_saved;
        TcpClientTest::TearDown();
    }
    TcpReplyLimits m_saved{};
};

TEST_F(TcpReplyBoundTest, SizeBound)
{
    g_tcpReplyLimits.maxBytes = 100000;
    struct {
        size_t size;
        bool received;
    } cases[] = {{100000, true}, {100001, false}, {1000000, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.size);
        StationServer server(qivtest::Reply(std::string(c.size, 'x')));
        Outcome o = Exchange("127.0.0.1", server.Port());
        EXPECT_EQ(c.received, o.received);
        EXPECT_LE(o.reply.size(), g_tcpReplyLimits.maxBytes);
        // Of the chunk that passes the bound nothing is kept, and it has no line.
        ExpectChunkLines(o.out, o.reply.size(), c.received ? kDone : kRecvFailed);
    }
}

TEST_F(TcpReplyBoundTest, TimeBoundHoldsAgainstTricklingServer)
{
    g_tcpReplyLimits.maxMilliseconds = 1000;
    // A pause longer than the bound: the receive's own wait must shrink to
    // what is left; a short pause: the deadline ends the run of chunks.
    // The upper limit leaves room for a loaded machine but stays below both
    // the pause and the whole trickle (100 bytes take 15 s).
    for (int pauseMs : {6000, 150}) {
        SCOPED_TRACE(pauseMs);
        StationServer server(qivtest::Trickle(std::string(100, 't'), pauseMs));
        Outcome o = Exchange("127.0.0.1", server.Port());
        EXPECT_FALSE(o.received);
        EXPECT_GE(o.seconds, 0.9);
        EXPECT_LT(o.seconds, 5.0);
        EXPECT_FALSE(o.reply.empty());
        ExpectChunkLines(o.out, o.reply.size(), kRecvFailed);
    }
}

}  // namespace
