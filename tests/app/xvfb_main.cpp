// main() of the test programs that need a real X server: an Xvfb of the
// program's own, in a network namespace of its own, and Qt on it.
#include <gtest/gtest.h>

#include <QApplication>

#include "xvfb_program.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    qivtest::Xvfb xvfb;
    if (!qivtest::StartOnOwnXvfb(xvfb))
        return 2;
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    return rc;
}
