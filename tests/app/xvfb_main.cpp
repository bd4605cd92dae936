// main() of the test programs that need a real X server: a network namespace
// of the program's own, then an Xvfb of its own inside it, and Qt on it.
#include <gtest/gtest.h>

#include <qivtesting/threads.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "netns.h"
#include "xserver.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!qivtest::EnterFreshNetworkNamespace())
        return 2;
    // The dialogs of these tests run without a discovery worker.
    qivtesting::threads::StartNoWorkers();
    qivtest::Xvfb xvfb;
    if (!xvfb.StartForQt())
        return 2;
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
