#include "x_session.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// A program that tries its display again after the server was killed must find
// nothing there: the next desktop started, this test's or another's running beside
// it, comes up at another number while the first session lasts.
TEST(KilledXServer, LeavesItsDisplayNumberToNoOtherServer) {
    XSession killed(WindowManager::None);
    killed.KillServer();
    const XSession next(WindowManager::None);
    EXPECT_NE(next.Display(), killed.Display());
}

}  // namespace
}  // namespace e2e
