#include <QCoreApplication>

#include <gtest/gtest.h>

// The harness starts its processes with QProcess and waits with the event loop
// running, so the tests run inside an application object; without a display,
// which only the programs started on the private desktop have.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
