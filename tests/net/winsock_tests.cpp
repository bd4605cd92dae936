// The socket layer where Windows and Linux differ, and the calls' plain
// contracts the programs rely on.
#include <winsock2.h>

#include <comutil.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "native_probe.h"
#include "station_server.h"

namespace {

const ULONG kLoopback = 0x0100007f;  // 127.0.0.1 in network order

// Each test runs between one start and one cleanup; TearDown expects that cleanup to succeed, so a
// test must balance any start or cleanup it makes itself.
class WinsockTest : public testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    }
    void TearDown() override { EXPECT_EQ(0, WSACleanup()); }

    sockaddr_in Address(ULONG address, u_short port)
    {
        sockaddr_in a;
        std::memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        // The address is stored as given and must already be in network order, as kLoopback,
        // INADDR_ANY and INADDR_NONE are; only the port goes through htons.
        a.sin_addr.s_addr = address;
        return a;
    }
    int Connect(SOCKET s, ULONG address, u_short port)
    {
        sockaddr_in a = Address(address, port);
        return connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    // Binds a datagram socket to loopback on a port from UnusedPort and hands that port back
    // through the pointer; a failed bind is recorded but does not stop the test.
    SOCKET Udp(u_short* port)
    {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        *port = qivtest::UnusedPort();
        sockaddr_in a = Address(kLoopback, *port);
        EXPECT_EQ(0, bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a));
        return s;
    }
};

TEST_F(WinsockTest, BlockingSendTakesEverythingOrFails)
{
    // 32 MiB is far more than the socket buffers hold, so the send is still
    // under way when the server resets the connection after its first line.
    std::string text(32u << 20, 'x');
    // This newline ends the first line, which is where a server whose request end is LineEnd stops
    // reading and resets.
    text[1000] = '\n';
    // Without a reset the whole 32 MiB must be taken in one blocking send; with a reset the call
    // fails outright rather than returning a partial count.
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset part way" : "all read");
        qivtest::StationScript script;
        script.requestEnd = reset ? qivtest::RequestEnd::LineEnd : qivtest::RequestEnd::Json;
        script.end = reset ? qivtest::ReplyEnd::Reset : qivtest::ReplyEnd::Close;
        qivtest::StationServer server(script);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(0, Connect(s, kLoopback, server.Port()));
        // 32 MiB is 33,554,432 bytes, well inside int, so the cast keeps the length exact.
        int n = send(s, text.data(), static_cast<int>(text.size()), 0);
        if (reset) {
            EXPECT_EQ(SOCKET_ERROR, n);
        } else {
            EXPECT_EQ(static_cast<int>(text.size()), n);
        }
        EXPECT_EQ(0, closesocket(s));
    }
}

TEST_F(WinsockTest, ReceiveTimeoutIsMillisecondsAndFailsTheReceive)
{
    // The server never writes and never closes, so the receive can end only by its timeout.
    qivtest::StationServer server(qivtest::Silent(qivtest::ReplyEnd::StayOpen));
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    DWORD ms = 1500;
    // SO_RCVTIMEO takes a DWORD of milliseconds, and the probe reads back what the native socket
    // holds, 1500 here.
    ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms));
    EXPECT_EQ(1500, probe::ReceiveTimeoutMs(s));
    // The wait itself uses 200 ms; the five-second bound fails if the value were taken as 200
    // seconds or ignored.
    ms = 200;
    ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms));
    ASSERT_EQ(0, Connect(s, kLoopback, server.Port()));
    char buf[16];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SOCKET_ERROR, recv(s, buf, sizeof buf, 0));
    EXPECT_EQ(WSAETIMEDOUT, WSAGetLastError());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(0, closesocket(s));
}

TEST_F(WinsockTest, BoolOptionInOneByteIsWidened)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    struct {
        int name;
        probe::BoolOption which;
    } options[] = {{SO_REUSEADDR, probe::BoolOption::ReuseAddress}, {SO_BROADCAST, probe::BoolOption::Broadcast}};
    for (auto& o : options) {
        SCOPED_TRACE(o.name);
        char on = 1, off = 0;
        bool yes = true;
        // A one-byte value of 1 or 0 must switch the option, as must a one-byte bool and a
        // four-byte BOOL.
        ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, o.name, &on, 1));
        EXPECT_TRUE(probe::BoolOptionOn(s, o.which));
        ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, o.name, &off, 1));
        EXPECT_FALSE(probe::BoolOptionOn(s, o.which));
        ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, o.name, reinterpret_cast<const char*>(&yes), sizeof yes));
        EXPECT_TRUE(probe::BoolOptionOn(s, o.which));
        BOOL full = FALSE;
        ASSERT_EQ(0, setsockopt(s, SOL_SOCKET, o.name, reinterpret_cast<const char*>(&full), sizeof full));
        EXPECT_FALSE(probe::BoolOptionOn(s, o.which));
    }
    // An unknown option name is refused with WSAENOPROTOOPT rather than ignored.
    EXPECT_EQ(SOCKET_ERROR, setsockopt(s, SOL_SOCKET, 0x7777, "\1", 1));
    EXPECT_EQ(WSAENOPROTOOPT, WSAGetLastError());
    EXPECT_EQ(0, closesocket(s));
}

TEST_F(WinsockTest, DatagramLongerThanTheBufferFailsWithMsgSize)
{
    u_short port;
    SOCKET rx = Udp(&port);
    SOCKET tx = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = Address(kLoopback, port);
    const std::string big(100, 'b');
    // The long datagram is queued first, so the first receive meets it with a 10-byte buffer.
    ASSERT_EQ(100, sendto(tx, big.data(), 100, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));
    ASSERT_EQ(5, sendto(tx, "small", 5, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to));

    // Only 10 of the 11 zeroed bytes are offered, so the last stays zero and the partial data
    // reads as a C string.
    char buf[11] = {};
    sockaddr_in from;
    int fromlen = sizeof from;
    EXPECT_EQ(SOCKET_ERROR, recvfrom(rx, buf, 10, 0, reinterpret_cast<sockaddr*>(&from), &fromlen));
    EXPECT_EQ(WSAEMSGSIZE, WSAGetLastError());
    EXPECT_STREQ("bbbbbbbbbb", buf);  // the first part is still delivered

    // The rest of that datagram is gone; the next one arrives whole, with
    // its sender.
    std::memset(&from, 0, sizeof from);
    EXPECT_EQ(5, recvfrom(rx, buf, 10, 0, reinterpret_cast<sockaddr*>(&from), &fromlen));
    EXPECT_EQ(0, std::memcmp(buf, "small", 5));
    EXPECT_EQ(static_cast<int>(sizeof(sockaddr_in)), fromlen);
    EXPECT_EQ(AF_INET, from.sin_family);
    EXPECT_STREQ("127.0.0.1", inet_ntoa(from.sin_addr));
    // The sender got a nonzero port of its own when its first sendto bound it implicitly.
    EXPECT_NE(0, from.sin_port);
    EXPECT_EQ(0, closesocket(rx));
    EXPECT_EQ(0, closesocket(tx));
}

TEST_F(WinsockTest, ClosesocketTakesOnlyOpenSockets)
{
    EXPECT_EQ(SOCKET_ERROR, closesocket(INVALID_SOCKET));
    EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());

    // A native handle that is not a socket is refused with WSAENOTSOCK and left open, so the probe
    // closes it itself.
    uintptr_t file = probe::OpenNonSocket();
    EXPECT_EQ(SOCKET_ERROR, closesocket(file));
    EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
    EXPECT_TRUE(probe::IsOpen(file));
    probe::CloseNative(file);

    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(0, closesocket(s));
    EXPECT_FALSE(probe::IsOpen(s));
    // Once closed, the same handle is refused a second time.
    EXPECT_EQ(SOCKET_ERROR, closesocket(s));
}

TEST_F(WinsockTest, StreamConnectToAnyOrBroadcastFails)
{
    // Linux would take 0.0.0.0 as this host and reach the server.
    qivtest::StationServer server(qivtest::Reply("ok"));
    // Neither the broadcast address nor the any-address is accepted as a stream destination; both
    // fail with WSAEADDRNOTAVAIL.
    for (ULONG address : {INADDR_NONE, INADDR_ANY}) {
        SCOPED_TRACE(address);
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(SOCKET_ERROR, Connect(s, address, server.Port()));
        EXPECT_EQ(WSAEADDRNOTAVAIL, WSAGetLastError());
        EXPECT_EQ(0, closesocket(s));
    }
    // No connection from the loop reached the server.
    EXPECT_TRUE(server.Served().empty());
}

TEST_F(WinsockTest, SendOnABrokenConnectionFailsWithoutSignal)
{
    qivtest::StationServer server(qivtest::Silent(qivtest::ReplyEnd::Reset));
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(0, Connect(s, kLoopback, server.Port()));
    // The server resets once this byte is there.
    ASSERT_EQ(1, send(s, "x", 1, 0));
    // Waited for so that the server has acted on the byte and reset before the sends below.
    ASSERT_TRUE(server.WaitServed(5000));
    // Linux reports the reset once, then a broken pipe, with SIGPIPE unless
    // the layer asks it not to: keep sending past the first failure.
    int failures = 0;
    // Five sends 10 ms apart; at least four must fail and every failure must read WSAECONNRESET,
    // which leaves room for one send taken before the reset is seen.
    for (int i = 0; i < 5; ++i) {
        if (send(s, "x", 1, 0) == SOCKET_ERROR) {
            ++failures;
            EXPECT_EQ(WSAECONNRESET, WSAGetLastError());
        }
        Sleep(10);
    }
    EXPECT_GE(failures, 4);
    EXPECT_EQ(0, closesocket(s));
}

TEST_F(WinsockTest, ErrorsComeAsWindowsCodes)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    // Nothing listens on an unused port, so the connect is refused.
    EXPECT_EQ(SOCKET_ERROR, Connect(s, kLoopback, qivtest::UnusedPort()));
    EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());
    EXPECT_EQ(0, closesocket(s));

    // Family number 23 is not supported here and fails with WSAEAFNOSUPPORT.
    EXPECT_EQ(INVALID_SOCKET, socket(23, SOCK_STREAM, 0));
    EXPECT_EQ(WSAEAFNOSUPPORT, WSAGetLastError());

    // The last error belongs to the thread that failed.
    WSASetLastError(0);
    std::thread([] {
        closesocket(INVALID_SOCKET);
        EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
    }).join();
    // The other thread's failure leaves this thread's cleared value untouched.
    EXPECT_EQ(0, WSAGetLastError());

    // It is the thread's one last-error slot, shared with GetLastError.
    closesocket(INVALID_SOCKET);
    EXPECT_EQ(static_cast<DWORD>(WSAENOTSOCK), GetLastError());
    SetLastError(1234);
    // Values set through either name are read back through the other.
    EXPECT_EQ(1234, WSAGetLastError());
}

TEST(WinsockAddress, InetAddrReadsDottedFormsOnly)
{
    struct {
        const char* text;
        ULONG hostOrder;  // INADDR_NONE: refused
    } cases[] = {
        {"127.0.0.1", 0x7f000001},
        {"192.168.1.200", 0xc0a801c8},
        {"0.0.0.0", 0},
        {"255.255.255.255", 0xffffffff},
        {"10.1.2", 0x0a010002},  // the last part fills the rest
        {"10.65535", 0x0a00ffff},
        {"167772161", 0x0a000001},
        {"0x7f.1", 0x7f000001},  // hexadecimal and octal parts
        {"010.0.0.1", 0x08000001},
        {"1.2.3.4 trailing", 0x01020304},
        {"", INADDR_NONE},
        {"localhost", INADDR_NONE},
        {"station.local", INADDR_NONE},
        {"1.2.3.256", INADDR_NONE},
        {"1.2.65536", INADDR_NONE},
        {"4294967296", INADDR_NONE},
        {"1.2.3.4.5", INADDR_NONE},
        {"1..2.3", INADDR_NONE},
        {"1.2.3.", INADDR_NONE},
        {".1.2.3", INADDR_NONE},
        {" 1.2.3.4", INADDR_NONE},
        {"1.2.3.4x", INADDR_NONE},
        {"09.1.1.1", INADDR_NONE},
        {"0x", INADDR_NONE},
        {"-1", INADDR_NONE},
        {"::1", INADDR_NONE},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.hostOrder == INADDR_NONE ? INADDR_NONE : htonl(c.hostOrder), inet_addr(c.text));
    }
    // A null pointer is refused like unreadable text rather than read.
    EXPECT_EQ(INADDR_NONE, inet_addr(nullptr));
}

TEST(WinsockAddress, TextAndByteOrder)
{
    in_addr a;
    a.s_addr = inet_addr("10.20.30.40");
    EXPECT_STREQ("10.20.30.40", inet_ntoa(a));
    u_short port = htons(0x1234);
    // htons puts the high byte first in memory, 0x12 for 0x1234, whatever the host's own order.
    EXPECT_EQ(0x12, reinterpret_cast<const unsigned char*>(&port)[0]);
    EXPECT_EQ(0x1234, ntohs(port));
    u_long l = htonl(0x01020304);
    EXPECT_EQ(1, reinterpret_cast<const unsigned char*>(&l)[0]);
    EXPECT_EQ(0x01020304u, ntohl(l));
    // The Windows width, whatever the C library's own u_long is.
    EXPECT_EQ(4u, sizeof(htonl(0)));
}

TEST(WinsockBstr, NarrowTextSurvivesTheWideRoundTrip)
{
    for (const char* text : {"127.0.0.1", "", "\xD6\xD0\xCE\xC4 \xA3\xA1"}) {
        SCOPED_TRACE(text);
        _bstr_t b(text);
        // Converting through _bstr_t's wide form and back must give the same narrow bytes, the
        // empty string included.
        EXPECT_STREQ(text, static_cast<const char*>(b));
    }
    _bstr_t wide("\xD6\xD0\xCE\xC4");  // two characters in code page 936
    EXPECT_EQ(2u, wide.length());
    EXPECT_EQ(std::wstring(L"\u4e2d\u6587"), static_cast<const wchar_t*>(wide));
}

}  // namespace
