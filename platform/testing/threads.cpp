// The threads area's seam in place of its own (threads/seams.cpp): replaces
// or refuses the procedure of each AfxBeginThread, and waits for the threads
// the layer counts as running.
#include <qivtesting/threads.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "threads/seams.h"
#include "threads/workers.h"

namespace qivtesting {
namespace threads {
namespace {

enum class Mode { Given, None, Instead, InsteadToItsEnd };

struct State {
    std::mutex mutex;
    Mode mode = Mode::Given;
    AFX_THREADPROC instead = nullptr;
};

// Never destroyed: a worker may still start or end during static destruction.
State& Seam()
{
    static State* state = new State;
    return *state;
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
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (qivthreads::WorkersRunning()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
    if (s.mode == Mode::Given)
        return true;
    AFX_THREADPROC proc = s.instead;
    if (s.mode == Mode::InsteadToItsEnd) {
        // On a thread of its own, as a worker runs; the thread then started
        // has nothing left to do.
        lock.unlock();
        std::thread([&] { proc(r.pParam); }).join();
        proc = &Ended;
    }
    r.pfnThreadProc = proc;
    return true;
}
