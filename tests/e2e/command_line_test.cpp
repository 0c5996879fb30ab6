// The program reads nothing from its command line: the options Qt would take there
// for itself change nothing either.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_test.h"

namespace e2e {
namespace {

class GivenQtsOwnOptions : public ProgramTest {
protected:
    // Each would show: another title, a main window too small for its buttons, the
    // windows on another display or none at all, mirrored dialogs.
    std::vector<std::string> ProgramArguments() const override {
        return {"-qwindowtitle", "Another title", "-geometry", "120x60+0+0", "-reverse",
                "-display",      ":4242",         "-platform", "offscreen"};
    }
};

// The main window was found by its own title, on this desktop's display.
TEST_F(GivenQtsOwnOptions, TheProgramShowsItsWindowsAsDesigned) {
    const Box frame = Screen().Frame(MainWindow());
    const Box client = Screen().ClientArea(MainWindow());
    EXPECT_EQ(frame.Left, 191);
    EXPECT_EQ(frame.Top, 112);
    EXPECT_EQ(client.Width, 656);
    EXPECT_EQ(client.Height, 446);

    ASSERT_NO_FATAL_FAILURE(Reach(ProgramState::Param1Open));
    const Box dialog = Screen().Frame(WaitForWindow("Param1"));
    EXPECT_EQ(dialog.Left, 663);
    EXPECT_EQ(dialog.Top, 180);
}

}  // namespace
}  // namespace e2e
