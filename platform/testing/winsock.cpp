// The socket layer's hooks for tests, and its startup seam in place of its
// own (winsock/seams.cpp).
#include <qivtesting/winsock.h>

#include <winsock2.h>

#include <atomic>
#include <mutex>

#include "winsock/seams.h"
#include "winsock/state.h"

namespace qivws {
namespace testing {
namespace {

std::atomic<int> g_failNext{0};

}  // namespace

int StartCount()
{
    std::lock_guard<std::mutex> lock(detail::g_startLock);
    return detail::g_starts;
}

void FailNextStartups(int n) { g_failNext = n; }

}  // namespace testing

int seams::StartupRefusal()
{
    int n = testing::g_failNext.load();
    while (n > 0 && !testing::g_failNext.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0 ? WSASYSNOTREADY : 0;
}

}  // namespace qivws
