// The one point where a test build can step into AfxBeginThread: the test
// seams (platform/testing) set the hook; the programs never do. Private to
// platform/threads and platform/testing.
#pragma once

#include <afxwin.h>

namespace qivthreads {
namespace detail {

// What one AfxBeginThread asked for. The hook may change pfnThreadProc and
// pParam, so that another procedure runs in place of the one given.
struct StartRequest {
    AFX_THREADPROC pfnThreadProc;
    LPVOID pParam;
    int nPriority;
    UINT nStackSize;
    DWORD dwCreateFlags;
    LPSECURITY_ATTRIBUTES lpSecurityAttrs;
};

// Returns false when the thread is not to be started (AfxBeginThread then
// returns NULL, as when the system cannot make a thread).
typedef bool (*StartHook)(StartRequest& request);

void SetStartHook(StartHook hook);

}  // namespace detail
}  // namespace qivthreads
