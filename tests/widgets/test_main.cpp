#include <QtGlobal>

#include <gtest/gtest.h>

#include "tests/support/modal_dialog.h"
#include "toolkit/application/application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    toolkit::TApplication application(argc, argv);
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}
