// The one point where a test build can step into AfxBeginThread: a function
// defined in seams.cpp, and nothing else lives there. The programs users run
// link that definition, which starts every thread as asked; a program that
// links platform_testing gets platform/testing's threads.cpp, which defines
// it, as an object file ahead of this library, so seams.cpp stays out of its
// link.
#pragma once

#include <afxwin.h>

namespace qivthreads {
namespace seams {

// What one AfxBeginThread asked for. The seam may change pfnThreadProc and
// pParam, so that another procedure runs in place of the one given.
struct StartRequest {
    AFX_THREADPROC pfnThreadProc;
    LPVOID pParam;
    int nPriority;
    UINT nStackSize;
    DWORD dwCreateFlags;
    LPSECURITY_ATTRIBUTES lpSecurityAttrs;
};

// Asked by every AfxBeginThread before it makes the thread; false: the
// thread is not started (AfxBeginThread returns NULL, as when the system
// cannot make a thread). The programs' own: true, the request unchanged.
bool MayStart(StartRequest& request);

}  // namespace seams
}  // namespace qivthreads
