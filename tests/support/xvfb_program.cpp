#include "xvfb_program.h"

#include <qivtesting/threads.h>

#include "netns.h"

namespace qivtest {

bool StartOnOwnXvfb(Xvfb& xvfb)
{
    if (!EnterFreshNetworkNamespace())
        return false;
    // What the dialog shows of stations is the program's own; no discovery
    // run adds to it.
    qivtesting::threads::StartNoWorkers();
    return xvfb.StartForQt();
}

}  // namespace qivtest
