// Test seam of the threads area: decides what AfxBeginThread starts in a
// test program, so that a dialog test runs without the discovery worker, or
// with a scripted procedure in its place, and can wait for what it started.
#pragma once

#include <afxwin.h>

namespace qivtesting {
namespace threads {

// From now on AfxBeginThread starts nothing and returns NULL, as when the
// system cannot make a thread.
void StartNoWorkers();
// From now on AfxBeginThread runs proc, with the parameter it was given, in
// place of the procedure it was given.
void RunInstead(AFX_THREADPROC proc);
// As RunInstead, but AfxBeginThread returns only once proc has returned: the
// worker's whole run comes before its starter's next step, a schedule the
// system may always choose.
void RunInsteadToItsEnd(AFX_THREADPROC proc);
// From now on AfxBeginThread starts what it is given (the default).
void StartGivenWorkers();

// Waits until every thread that AfxBeginThread started has returned from its
// procedure; false when some still run after timeoutMs.
bool WaitForWorkers(int timeoutMs);

}  // namespace threads
}  // namespace qivtesting
