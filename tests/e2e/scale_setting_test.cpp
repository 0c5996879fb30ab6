// A scale factor a user got wrong (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) is
// left out with one warning line that names it, and the windows come at the
// desktop's own scale, wholly on the screen; a usable factor scales them as Qt does.

#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "program_test.h"

namespace e2e {
namespace {

struct ScaleCase {
    const char* name;
    const char* variable;
    const char* value;
    double scale;  // the scale the windows come at: 1 for a factor left out

    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

constexpr ScaleCase kScaleCases[] = {
    {"Zero", "QT_SCALE_FACTOR", "0", 1},
    {"NotANumber", "QT_SCALE_FACTOR", "nan", 1},
    {"Infinite", "QT_SCALE_FACTOR", "inf", 1},
    {"Tiny", "QT_SCALE_FACTOR", "0.0001", 1},
    {"Negative", "QT_SCALE_FACTOR", "-1", 1},
    {"Huge", "QT_SCALE_FACTOR", "1000", 1},
    {"Garbage", "QT_SCALE_FACTOR", "big", 1},
    {"ScreenZero", "QT_SCREEN_SCALE_FACTORS", "0", 1},
    {"ScreenNotANumber", "QT_SCREEN_SCALE_FACTORS", "nan", 1},
    {"ScreenHugeAfterAGoodOne", "QT_SCREEN_SCALE_FACTORS", "1.5;1000", 1},
    {"NamedScreenGarbage", "QT_SCREEN_SCALE_FACTORS", "screen=big", 1},
    {"Usable", "QT_SCALE_FACTOR", "1.5", 1.5},
    {"UsableForTheScreen", "QT_SCREEN_SCALE_FACTORS", "1.5", 1.5},
    // The edges of what is taken: from 0.5 to 8, spaces round a number ignored, and
    // in each screen's list empty entries and a screen's name before "=".
    {"Smallest", "QT_SCALE_FACTOR", "0.5", 0.5},
    {"JustBelowSmallest", "QT_SCALE_FACTOR", "0.49", 1},
    {"Largest", "QT_SCALE_FACTOR", "8", 1.92},  // no larger than the screen takes
    {"JustAboveLargest", "QT_SCALE_FACTOR", "8.01", 1},
    {"WithSpaces", "QT_SCALE_FACTOR", " 1.5 ", 1.5},
    {"TwoNumbers", "QT_SCALE_FACTOR", "1.5 2", 1},
    {"ScreenSmallest", "QT_SCREEN_SCALE_FACTORS", "0.5", 0.5},
    {"ScreenJustBelowSmallest", "QT_SCREEN_SCALE_FACTORS", "0.49", 1},
    {"ScreenJustAboveLargest", "QT_SCREEN_SCALE_FACTORS", "8.01", 1},
    {"ScreenEmptyEntries", "QT_SCREEN_SCALE_FACTORS", ";1.5;;", 1.5},
    {"NamedScreenJustBelowSmallest", "QT_SCREEN_SCALE_FACTORS", "screen=0.49", 1},
};

// The main window's 656 x 446 client area at `scale`, to the pixel Qt rounds to,
// inside a frame wholly on the 1280 x 1024 screen.
void ExpectTheMainWindowAt(const Desktop& screen, WindowId mainWindow, double scale) {
    const Box client = screen.ClientArea(mainWindow);
    EXPECT_NEAR(client.Width, 656 * scale, 1);
    EXPECT_NEAR(client.Height, 446 * scale, 1);
    const Box frame = screen.Frame(mainWindow);
    EXPECT_GE(frame.Left, 0);
    EXPECT_GE(frame.Top, 0);
    EXPECT_LE(frame.Left + frame.Width, 1280);
    EXPECT_LE(frame.Top + frame.Height, 1024);
}

class GivenAScaleFactor : public ProgramTest, public ::testing::WithParamInterface<ScaleCase> {
protected:
    GivenAScaleFactor()
        : ProgramTest(
              Launch{.Desktop = {}, .Environment = {{GetParam().variable, GetParam().value}}}) {}
};

TEST_P(GivenAScaleFactor, AnUnusableOneIsLeftOutWithOneWarningAndTheWindowFitsTheScreen) {
    const ScaleCase& scale = GetParam();
    const std::string errors = Program().Errors();
    if (scale.scale == 1) {
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("aquarium: ", 0), 0u) << errors;
        EXPECT_NE(errors.find(std::string(scale.variable) + "=\"" + scale.value + "\""),
                  std::string::npos)
            << errors;
    } else {
        EXPECT_EQ(errors, "");
    }
    ExpectTheMainWindowAt(Screen(), MainWindow(), scale.scale);
}

INSTANTIATE_TEST_SUITE_P(Scale, GivenAScaleFactor, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen's factor below 1, alone or with a global one, scales the windows by the
// product, as Qt 6.4 does; Qt 6.8 alone would take the screen's factor as 1.
struct ScreenBelowOneCase {
    const char* name;
    const char* globalFactor;  // QT_SCALE_FACTOR, or none
    const char* screenFactors;
    double scale;

    friend void PrintTo(const ScreenBelowOneCase& c, std::ostream* os) { *os << c.name; }
};

constexpr ScreenBelowOneCase kScreenBelowOneCases[] = {
    {"ThreeQuarters", nullptr, "0.75", 0.75},
    {"WithAGlobalFactor", "1.5", "0.5", 0.75},
    {"WithSpacesAndEmptyEntries", nullptr, "; 0.6 ;;", 0.6},
    {"BeforeAnotherScreensLargerOne", nullptr, "0.5;2", 0.5},
};

class GivenAScreenFactorBelowOne : public ProgramTest,
                                   public ::testing::WithParamInterface<ScreenBelowOneCase> {
protected:
    GivenAScreenFactorBelowOne()
        : ProgramTest(Launch{.Desktop = {}, .Environment = Environment()}) {}

private:
    static EnvironmentChanges Environment() {
        EnvironmentChanges changes = {{"QT_SCREEN_SCALE_FACTORS", GetParam().screenFactors}};
        if (GetParam().globalFactor != nullptr) {
            changes["QT_SCALE_FACTOR"] = GetParam().globalFactor;
        }
        return changes;
    }
};

TEST_P(GivenAScreenFactorBelowOne, TheWindowsComeAtTheProductOfTheFactors) {
    EXPECT_EQ(Program().Errors(), "");
    ExpectTheMainWindowAt(Screen(), MainWindow(), GetParam().scale);
}

INSTANTIATE_TEST_SUITE_P(Scale, GivenAScreenFactorBelowOne,
                         ::testing::ValuesIn(kScreenBelowOneCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
