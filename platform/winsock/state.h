// What the layer's socket calls share: the process-wide start count, the
// thread's last error (the one slot of GetLastError) and the errno mapping.
// Private to platform/winsock; platform/testing reads the count.
#pragma once

#include <mutex>

namespace qivws {
namespace detail {

// The number of WSAStartup calls not yet matched by a WSACleanup, and the
// lock that WSAStartup and WSACleanup take around it (startup.cpp).
extern std::mutex g_startLock;
extern int g_starts;

// True while at least one WSAStartup is not yet matched by a WSACleanup.
bool Started();

// Sets the calling thread's last error and returns SOCKET_ERROR, for the
// calls that fail early.
int Fail(int wsaError);

// The WSAE* code for an errno value; the only place the two are mapped.
int FromErrno(int err);

// Fails with the current errno, mapped, and returns SOCKET_ERROR.
int FailErrno();

}  // namespace detail
}  // namespace qivws
