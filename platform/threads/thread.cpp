// AfxBeginThread in its worker form, over POSIX threads (std::thread cannot
// be given a stack size). The thread is detached: like a Windows thread whose
// handle nobody waits on, it ends with the process if it is still running
// (the entry point ends the process at once then: platform/ui/winmain.cpp).
#include <afxwin.h>

#include <atomic>
#include <pthread.h>

#include "seams.h"
#include "workers.h"

namespace qivthreads {
namespace {

// Counted from before the thread is made until its procedure has returned
// and its object is freed. Trivially destructible: readable during static
// destruction.
std::atomic<int> g_running{0};

// The thread object of one worker; it deletes itself once the procedure has
// returned, as the framework's auto-delete thread objects do.
class WorkerThread : public CWinThread {
public:
    WorkerThread(AFX_THREADPROC proc, LPVOID param) : m_pfnThreadProc(proc), m_pThreadParams(param) {}

    static void* Main(void* self)
    {
        WorkerThread* thread = static_cast<WorkerThread*>(self);
        thread->m_nExitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
        delete thread;
        --g_running;
        return nullptr;
    }

private:
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    UINT m_nExitCode = 0;
};

}  // namespace

bool WorkersRunning() { return g_running.load() > 0; }

}  // namespace qivthreads

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    qivthreads::seams::StartRequest request{pfnThreadProc, pParam, nPriority, nStackSize, dwCreateFlags,
                                            lpSecurityAttrs};
    if (!qivthreads::seams::MayStart(request))
        return NULL;
    if (request.pfnThreadProc == nullptr || (request.dwCreateFlags & CREATE_SUSPENDED) != 0)
        return NULL;

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0)
        return NULL;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // Windows rounds a small stack up to its minimum; so does this.
    if (request.nStackSize != 0) {
        size_t size = request.nStackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN : request.nStackSize;
        pthread_attr_setstacksize(&attr, size);
    }
    auto* thread = new qivthreads::WorkerThread(request.pfnThreadProc, request.pParam);
    ++qivthreads::g_running;
    pthread_t id;
    int rc = pthread_create(&id, &attr, &qivthreads::WorkerThread::Main, thread);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        --qivthreads::g_running;
        delete thread;
        return NULL;
    }
    // From here the thread may already have ended and freed its object; the
    // pointer is only handed back, as the framework does.
    return thread;
}
