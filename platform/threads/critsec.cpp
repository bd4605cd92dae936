// CCriticalSection over std::mutex. A Windows critical section may be
// entered again by the thread that holds it; the program never does, so a
// plain mutex serves.
#include <afxmt.h>

#include <mutex>

namespace {
std::mutex& MutexOf(void* impl) { return *static_cast<std::mutex*>(impl); }
}  // namespace

CCriticalSection::CCriticalSection() : m_impl(new std::mutex) {}

CCriticalSection::~CCriticalSection() { delete &MutexOf(m_impl); }

BOOL CCriticalSection::Lock()
{
    MutexOf(m_impl).lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock()
{
    MutexOf(m_impl).unlock();
    return TRUE;
}
