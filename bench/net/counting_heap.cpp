/*
 * Replaces the plain and nothrow global operator new and delete, so that allocations go through
 * Take and releases go through Give. Take stores the requested size in a header in front of the
 * returned pointer, and Give reads it back to subtract it. Two atomics hold the bytes in use and
 * their high-water mark, and ResetPeak restarts that mark from the current total.
 */
#include "counting_heap.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace heapcount {
namespace {

std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_peak{0};

// Each block carries its size in front, at the strictest fundamental
// alignment.
constexpr size_t kHeader = alignof(std::max_align_t);

void* Take(size_t n)
{
    void* p = std::malloc(n + kHeader);
    if (p == nullptr)
        throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    size_t now = g_inUse.fetch_add(n) + n;
    size_t peak = g_peak.load();
    // On failure compare_exchange_weak reloads peak, so the loop ends once the stored peak is at
    // least now, even when threads race.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + kHeader;
}

void Give(void* q)
{
    if (q == nullptr)
        return;
    void* p = static_cast<char*>(q) - kHeader;
    g_inUse.fetch_sub(*static_cast<size_t*>(p));
    std::free(p);
}

}  // namespace

size_t InUse() { return g_inUse.load(); }
void ResetPeak() { g_peak.store(g_inUse.load()); }
size_t Peak() { return g_peak.load(); }

}  // namespace heapcount

void* operator new(size_t n) { return heapcount::Take(n); }
void* operator new[](size_t n) { return heapcount::Take(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    try {
        return heapcount::Take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { heapcount::Give(p); }
void operator delete[](void* p) noexcept { heapcount::Give(p); }
// The size passed here is not used, because the header already holds it.
void operator delete(void* p, size_t) noexcept { heapcount::Give(p); }
void operator delete[](void* p, size_t) noexcept { heapcount::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heapcount::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heapcount::Give(p); }
