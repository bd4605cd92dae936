// The socket layer's hooks for tests, over the layer's seams.
#include <qivtesting/winsock.h>

#include <winsock2.h>

#include <atomic>

#include "winsock/seams.h"

namespace qivws {
namespace testing {
namespace {

std::atomic<int> g_failNext{0};

int FailOneStartup()
{
    int n = g_failNext.load();
    while (n > 0 && !g_failNext.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0 ? WSASYSNOTREADY : 0;
}

}  // namespace

int StartCount() { return seams::StartCount(); }

void FailNextStartups(int n)
{
    g_failNext = n;
    seams::SetStartupFault(FailOneStartup);
}

}  // namespace testing
}  // namespace qivws
