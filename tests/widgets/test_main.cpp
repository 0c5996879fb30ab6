#include <QtGlobal>

#include <gtest/gtest.h>

#include "tests/support/modal_dialog.h"
#include "toolkit/application/application.h"

int main(int argc, char** argv) {
    // A screen of the size the end-to-end tests' X server has, where every window's
    // designed place lies on it; the offscreen platform's own is smaller.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN);
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::TApplication application(argc, argv);
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
