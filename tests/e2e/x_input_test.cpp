#include "x_input_test.h"

namespace e2e {

void XInputTest::SetUp() {
    ProgramTest::SetUp();
    x_ = std::make_unique<XClient>(Screen().Display());
    x_->Track(MainWindow());
    main_ = Screen().ClientArea(MainWindow());
}

// The client goes before the desktop it is connected to.
void XInputTest::TearDown() {
    x_.reset();
    ProgramTest::TearDown();
}

}  // namespace e2e
