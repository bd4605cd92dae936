// main() of the GUI test programs: Qt's offscreen platform, and a network
// namespace of the program's own, since the dialog may reach the network.
#include <gtest/gtest.h>

#include <QApplication>

#include <qivtesting/threads.h>

#include "netns.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    if (!qivtest::EnterFreshNetworkNamespace())
        return 2;
    QApplication app(argc, argv);
    // No discovery worker unless a test asks for one (qivtesting/threads.h).
    qivtesting::threads::StartNoWorkers();
    return RUN_ALL_TESTS();
}
