// main() for test programs that touch the network: enter a private network
// namespace before any test runs.
#include <gtest/gtest.h>

#include "netns.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!qivtest::EnterFreshNetworkNamespace())
        return 2;
    return RUN_ALL_TESTS();
}
