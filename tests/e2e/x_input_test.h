#pragma once

#include <memory>

#include "desktop.h"
#include "program_test.h"
#include "x_client.h"

namespace e2e {

// A program test that sends its input through its own X client, at full speed,
// and counts every showing of the main window from the start. The main window's
// client area is read once, as the program shows it at start.
//
//     class Burst : public XInputTest {};
//
//     TEST_F(Burst, StartThenStopAtOnce) {
//         x_->Click(On(main_, kStartButton));
//         x_->Click(On(main_, kStopButton));
//         x_->Sync();
//         ...
//     }
class XInputTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<XClient> x_;
    Box main_;
};

}  // namespace e2e
