// Starting and ending the socket library: counted per process.
#include <winsock2.h>

#include <qivtesting/winsock.h>

#include <gtest/gtest.h>

namespace {

using qivws::testing::StartCount;

TEST(WinsockStartup, AcceptsVersionsTwoTwoAndOneOne)
{
    // Only the change from this value is checked, so starts left over from elsewhere in the
    // process do not affect the test.
    const int before = StartCount();
    for (WORD version : {MAKEWORD(2, 2), MAKEWORD(1, 1)}) {
        SCOPED_TRACE(version);
        WSADATA data;
        ASSERT_EQ(0, WSAStartup(version, &data));
        EXPECT_EQ(version, data.wVersion);
        EXPECT_EQ(MAKEWORD(2, 2), data.wHighVersion);
    }
    // Each successful start adds one whatever version was asked, so two cleanups are needed to
    // bring the count back.
    EXPECT_EQ(before + 2, StartCount());
    EXPECT_EQ(0, WSACleanup());
    EXPECT_EQ(0, WSACleanup());
    EXPECT_EQ(before, StartCount());
}

// A refused version and a null WSADATA pointer both fail before anything is counted, so no cleanup
// follows them.
TEST(WinsockStartup, RefusesOtherVersionsWithoutCounting)
{
    WSADATA data;
    EXPECT_EQ(WSAVERNOTSUPPORTED, WSAStartup(MAKEWORD(0, 9), &data));
    EXPECT_EQ(WSAEFAULT, WSAStartup(MAKEWORD(2, 2), nullptr));
    EXPECT_EQ(0, StartCount());
}

TEST(WinsockStartup, CleanupWithoutStartFails)
{
    ASSERT_EQ(0, StartCount());
    // With nothing started, cleanup fails with SOCKET_ERROR and sets the last error instead of
    // taking the count below zero.
    EXPECT_EQ(SOCKET_ERROR, WSACleanup());
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
    EXPECT_EQ(0, StartCount());
}

TEST(WinsockStartup, SocketCallsNeedAStart)
{
    ASSERT_EQ(0, StartCount());
    // Cleared first so the check below proves that socket set WSANOTINITIALISED itself.
    WSASetLastError(0);
    EXPECT_EQ(INVALID_SOCKET, socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());

    // A socket made while started cannot be used once the count is back to
    // zero.
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(INVALID_SOCKET, s);
    ASSERT_EQ(0, WSACleanup());
    char byte = 0;
    WSASetLastError(0);
    EXPECT_EQ(SOCKET_ERROR, send(s, &byte, 1, 0));
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
    // The refused closesocket leaves the handle open, so it is closed for real only after the
    // fresh start below.
    EXPECT_EQ(SOCKET_ERROR, closesocket(s));
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    EXPECT_EQ(0, closesocket(s));
    EXPECT_EQ(0, WSACleanup());
}

TEST(WinsockStartup, FailNextStartupsFailsExactlyThatMany)
{
    // Exactly two starts fail with WSASYSNOTREADY, whichever version they ask for; neither is
    // counted and the third start succeeds.
    qivws::testing::FailNextStartups(2);
    WSADATA data;
    EXPECT_EQ(WSASYSNOTREADY, WSAStartup(MAKEWORD(2, 2), &data));
    EXPECT_EQ(WSASYSNOTREADY, WSAStartup(MAKEWORD(1, 1), &data));
    EXPECT_EQ(0, StartCount());
    EXPECT_EQ(0, WSAStartup(MAKEWORD(2, 2), &data));
    EXPECT_EQ(1, StartCount());
    EXPECT_EQ(0, WSACleanup());
}

}  // namespace
