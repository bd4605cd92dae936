// WSAStartup / WSACleanup. Windows counts starts per process and refuses
// socket calls while the count is zero; Linux has no such notion, so the
// layer keeps the count itself.
#include <winsock2.h>

#include <cstring>
#include <mutex>

#include "seams.h"
#include "state.h"

namespace qivws {

namespace detail {

std::mutex g_startLock;
int g_starts = 0;

}  // namespace detail

namespace {

using detail::g_startLock;
using detail::g_starts;

bool Supported(WORD version)
{
    return version == MAKEWORD(2, 2) || version == MAKEWORD(1, 1);
}

}  // namespace

int WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData)
{
    // WSAStartup reports its error as the return value, not the last error.
    if (lpWSAData == nullptr)
        return WSAEFAULT;
    std::lock_guard<std::mutex> lock(g_startLock);
    if (int error = seams::StartupRefusal())
        return error;
    std::memset(lpWSAData, 0, sizeof(*lpWSAData));
    lpWSAData->wHighVersion = MAKEWORD(2, 2);
    if (!Supported(wVersionRequested)) {
        lpWSAData->wVersion = MAKEWORD(2, 2);
        return WSAVERNOTSUPPORTED;
    }
    lpWSAData->wVersion = wVersionRequested;
    std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
    std::strcpy(lpWSAData->szSystemStatus, "Running");
    ++g_starts;
    return 0;
}

int WSACleanup()
{
    std::lock_guard<std::mutex> lock(g_startLock);
    if (g_starts == 0)
        return detail::Fail(WSANOTINITIALISED);
    --g_starts;
    return 0;
}

// One slot with GetLastError, as on Windows (platform/crt/lasterror.cpp).
int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int iError) { SetLastError(static_cast<DWORD>(iError)); }

namespace detail {

bool Started()
{
    std::lock_guard<std::mutex> lock(g_startLock);
    return g_starts > 0;
}

int Fail(int wsaError)
{
    WSASetLastError(wsaError);
    return SOCKET_ERROR;
}

}  // namespace detail
}  // namespace qivws
