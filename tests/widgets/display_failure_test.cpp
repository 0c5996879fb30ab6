// The lines the program ends with when it has no display, from what it found: each
// reason worded once, the display or socket named, the installed plugins listed.

#include "display_failure.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

using Kind = PlatformFailure::Kind;

// One row of the table: the failures found, in the order the platforms were tried, and the exact
// line they must give. Name becomes the test's suffix, so it has to be unique and made of letters,
// digits or underscores.
struct LineCase {
    const char* Name;
    QList<PlatformFailure> Failures;
    const char* Line;
};

// Each failure gives the plugin, the kind, the display or socket, and the installed plugins. An
// empty field drops its part of the wording: "bogus" with no plugins installed loses the whole
// "(available: ...)". DidNotStart is worded by plugin as well: "xcb" names an X display, "wayland"
// a compositor, and "vnc", with nothing to name, neither.
const LineCase kLineCases[] = {
    {"DisplayUnset",
     {{"xcb", Kind::NoXDisplayNamed, {}, {}}},
     "no display to show the window on (DISPLAY is not set)"},
    {"DisplayUnreachable",
     {{"xcb", Kind::XDisplayUnreachable, ":7", {}}},
     "cannot open the X display \":7\""},
    {"DisplayWentAway",
     {{"xcb", Kind::XDisplayWentAway, "127.0.0.1:7.0", {}}},
     "the X display \"127.0.0.1:7.0\" went away during start-up"},
    {"XPluginDidNotStart",
     {{"xcb", Kind::DidNotStart, ":7", {}}},
     "the Qt platform plugin \"xcb\" could not start on the X display \":7\""},
    {"NotInstalled",
     {{"bogus", Kind::NotInstalled, {}, {"offscreen", "wayland", "xcb"}}},
     "there is no Qt platform plugin \"bogus\" (available: offscreen, wayland, xcb)"},
    {"NotInstalledWithNoneThere",
     {{"bogus", Kind::NotInstalled, {}, {}}},
     "there is no Qt platform plugin \"bogus\""},
    {"NoCompositor",
     {{"wayland", Kind::NoCompositor, "wayland-3", {}}},
     "no Wayland compositor answers at \"wayland-3\""},
    {"WaylandPluginDidNotStart",
     {{"wayland", Kind::DidNotStart, "wayland-3", {}}},
     "the Qt platform plugin \"wayland\" could not start on the Wayland compositor "
     "\"wayland-3\""},
    {"OtherPluginDidNotStart",
     {{"vnc", Kind::DidNotStart, {}, {}}},
     "the Qt platform plugin \"vnc\" could not start"},
    // Each platform asked for, in order, and a reason shared by two said once.
    {"SeveralInOrder",
     {{"wayland", Kind::NoCompositor, "w", {}},
      {"wayland", Kind::NoCompositor, "w", {}},
      {"xcb", Kind::XDisplayUnreachable, ":7", {}}},
     "no Wayland compositor answers at \"w\"; cannot open the X display \":7\""},
};

class StartFailure : public ::testing::TestWithParam<LineCase> {};

// The last row passes three failures and expects two reasons: the repeated one is dropped, and the
// rest are joined with "; " in the order given.
TEST_P(StartFailure, IsOneLineWithEachReasonOnce) {
    EXPECT_EQ(StartFailureLine(GetParam().Failures).toStdString(), GetParam().Line);
}

// GoogleTest copies the rows when it registers the tests, but Name and Line stay pointers, which
// is fine for string literals.
INSTANTIATE_TEST_SUITE_P(Lines, StartFailure, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The flag alone adds " during start-up"; each function is tried with one of its two values.
TEST(DisplayLossLine, SaysWhetherItWasDuringStartUp) {
    EXPECT_EQ(XDisplayWentAwayLine(QStringLiteral(":7"), false).toStdString(),
              "the X display \":7\" went away");
    EXPECT_EQ(WaylandWentAwayLine(QStringLiteral("wayland-3"), true).toStdString(),
              "the Wayland compositor \"wayland-3\" went away during start-up");
}

// A protocol error is no compositor gone: its code, and the object where libwayland
// still knows it.
TEST(WaylandProtocolErrorLine, NamesTheCodeAndTheObject) {
    // The object's number comes before the error code in the arguments but after it in the line:
    // 14 and 3 give "error 3 on xdg_surface@14".
    EXPECT_EQ(
        WaylandProtocolErrorLine(QStringLiteral("wayland-3"), QStringLiteral("xdg_surface"), 14, 3)
            .toStdString(),
        "the Wayland compositor \"wayland-3\" ended the connection with protocol error 3 on "
        "xdg_surface@14");
    // With no interface name the " on ..." part goes, number included, while code 0 is still
    // printed.
    EXPECT_EQ(WaylandProtocolErrorLine(QStringLiteral("wayland-3"), {}, 0, 0).toStdString(),
              "the Wayland compositor \"wayland-3\" ended the connection with protocol error 0");
}

// The depth passed in, 8, is reported as it is; the 15 belongs to the fixed wording.
TEST(TooFewColoursLine, NamesTheDepthAndTheFewestTheProgramDrawsWith) {
    EXPECT_EQ(TooFewColoursLine(QStringLiteral(":7"), 8).toStdString(),
              "the X display \":7\" shows 8-bit colour; the program draws with 15-bit colour or "
              "more");
}

}  // namespace
