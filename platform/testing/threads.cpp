// The threads area's seam in place of its own (threads/seams.cpp): replaces
// or refuses the procedure of each AfxBeginThread, and counts the threads
// still running.
#include <qivtesting/threads.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "threads/seams.h"

namespace qivtesting {
namespace threads {
namespace {

enum class Mode { Given, None, Instead, InsteadToItsEnd };

struct State {
    std::mutex mutex;
    std::condition_variable ended;
    Mode mode = Mode::Given;
    AFX_THREADPROC instead = nullptr;
    int running = 0;
};

// Never destroyed: a counted thread may still end during static destruction.
State& Seam()
{
    static State* state = new State;
    return *state;
}

// What the counted trampoline runs.
struct Started {
    AFX_THREADPROC proc;
    LPVOID param;
};

UINT Counted(LPVOID p)
{
    Started started = *static_cast<Started*>(p);
    delete static_cast<Started*>(p);
    UINT code = started.proc(started.param);
    State& s = Seam();
    std::lock_guard<std::mutex> lock(s.mutex);
    --s.running;
    s.ended.notify_all();
    return code;
}

UINT Ended(LPVOID) { return 0; }

void SetMode(Mode mode, AFX_THREADPROC instead)
{
    State& s = Seam();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.mode = mode;
    s.instead = instead;
}

}  // namespace

void StartNoWorkers() { SetMode(Mode::None, nullptr); }

void RunInstead(AFX_THREADPROC proc) { SetMode(Mode::Instead, proc); }

void RunInsteadToItsEnd(AFX_THREADPROC proc) { SetMode(Mode::InsteadToItsEnd, proc); }

void StartGivenWorkers() { SetMode(Mode::Given, nullptr); }

bool WaitForWorkers(int timeoutMs)
{
    State& s = Seam();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return s.running == 0; });
}

}  // namespace threads
}  // namespace qivtesting

bool qivthreads::seams::MayStart(StartRequest& r)
{
    using namespace qivtesting::threads;

    State& s = Seam();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.mode == Mode::None)
        return false;
    AFX_THREADPROC proc = s.mode == Mode::Given ? r.pfnThreadProc : s.instead;
    if (s.mode == Mode::InsteadToItsEnd) {
        // On a thread of its own, as a worker runs; the thread then started
        // has nothing left to do.
        lock.unlock();
        std::thread([&] { proc(r.pParam); }).join();
        lock.lock();
        proc = &Ended;
    }
    // Counted from here; a thread that then fails to start is never counted
    // down, which a test sees as a worker that does not end.
    ++s.running;
    r.pParam = new Started{proc, r.pParam};
    r.pfnThreadProc = &Counted;
    return true;
}
