/*
 * Checks which boxes a panel marks for redrawing when a shape, a label or the panel itself
 * changes. For each case a fresh MarkedScene is built, one Change is applied to it, and the marks
 * its sink collected are sorted and compared with the boxes the case lists. The groups of cases
 * cover values set again unchanged, moves and resizes, changes of look, and elements reaching
 * beyond the panel. A last test follows the link between a panel and its sink when the panel goes
 * away.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "scene/element.h"
#include "scene/panel.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace scene;

// Boxes are left, top, width, height. The shape ends at column 40 and the label starts at column
// 50, and both lie inside the 100x80 panel, so a mark belongs clearly to one of them and is not
// cut by the panel's edge.
constexpr Rect kShapeBox{10, 20, 30, 16};
constexpr Rect kLabelBox{50, 40, 40, 13};

// A panel with one shape and one label, marks recorded from here on.
struct MarkedScene {
    // The sink is attached last, so the marks of setting up the panel never reach it and each case
    // starts from an empty list.
    MarkedScene() {
        panel.SetBounds({0, 0, 100, 80});
        panel.SetColor(clNavy);
        panel.Add(shape);
        panel.Add(label);
        panel.SetRedrawSink(&sink);
    }

    // Sorts a copy, so that the cases do not depend on whether the old or the new box is marked
    // first. Duplicates stay: a box marked twice must be listed twice.
    std::vector<Rect> Marks() const {
        std::vector<Rect> marks = sink.marks;
        std::sort(marks.begin(), marks.end(), [](const Rect& a, const Rect& b) {
            return std::tie(a.Left, a.Top, a.Width, a.Height) <
                   std::tie(b.Left, b.Top, b.Width, b.Height);
        });
        return marks;
    }

    // Members are destroyed in reverse order, so the sink declared first is still there when the
    // panel's destructor reports to it.
    RecordingSink sink;  // outlives the panel it listens to
    TPanel panel;
    TShape shape{"shape", stEllipse, kShapeBox, clYellow};
    TLabel label{"label", "Chest", kLabelBox};
};

// One parameter of the suite. The name also ends up in the test's name, so it must be unique
// within its group and hold only letters, digits or underscores.
struct Change {
    std::string Name;
    std::function<void(MarkedScene&)> Apply;
    std::vector<Rect> Marks;  // sorted by left, top, width, height
    // googletest finds this by argument-dependent lookup and shows the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const Change& c, std::ostream* os) { *os << c.Name; }
};

class Redraw : public testing::TestWithParam<Change> {};

// The whole lists are compared, so a missing mark, an extra one or a doubled one fails the case.
TEST_P(Redraw, MarksExactlyTheAffectedBoxes) {
    MarkedScene s;
    GetParam().Apply(s);
    EXPECT_EQ(s.Marks(), GetParam().Marks);
}

// Setting the current value changes nothing on the screen, so nothing is redrawn.
INSTANTIATE_TEST_SUITE_P(
    SameValue, Redraw,
    testing::Values(
        Change{"Left", [](MarkedScene& s) { s.shape.SetLeft(s.shape.Left()); }, {}},
        Change{"Top", [](MarkedScene& s) { s.shape.SetTop(s.shape.Top()); }, {}},
        Change{"Width", [](MarkedScene& s) { s.shape.SetWidth(s.shape.Width()); }, {}},
        Change{"Height", [](MarkedScene& s) { s.shape.SetHeight(s.shape.Height()); }, {}},
        Change{"Bounds", [](MarkedScene& s) { s.shape.SetBounds(kShapeBox); }, {}},
        Change{"Visible", [](MarkedScene& s) { s.shape.SetVisible(true); }, {}},
        Change{"Brush", [](MarkedScene& s) { s.shape.SetBrushColor(clYellow); }, {}},
        Change{"Shape", [](MarkedScene& s) { s.shape.SetShape(stEllipse); }, {}},
        Change{"LabelColor", [](MarkedScene& s) { s.label.SetColor(s.label.Color()); }, {}},
        Change{"Caption", [](MarkedScene& s) { s.label.SetCaption("Chest"); }, {}},
        Change{"Font", [](MarkedScene& s) { s.label.SetFont(s.label.Font()); }, {}},
        Change{"PanelColor", [](MarkedScene& s) { s.panel.SetColor(clNavy); }, {}},
        Change{"PanelBounds",
               [](MarkedScene& s) {
                   // The same bounds the MarkedScene constructor gave.
                   s.panel.SetBounds({0, 0, 100, 80});
               },
               {}}),
    [](const auto& info) { return info.param.Name; });

// A move or resize marks the old box and the new one separately, even where they overlap.
// Narrowing the shape from 30 to 12 gives {10, 20, 12, 16} and the old {10, 20, 30, 16}; left and
// top are equal, so the narrower box sorts first.
INSTANTIATE_TEST_SUITE_P(
    Moves, Redraw,
    testing::Values(
        Change{"Left", [](MarkedScene& s) { s.shape.SetLeft(0); }, {{0, 20, 30, 16}, kShapeBox}},
        Change{"Top", [](MarkedScene& s) { s.shape.SetTop(30); }, {kShapeBox, {10, 30, 30, 16}}},
        Change{
            "Width", [](MarkedScene& s) { s.shape.SetWidth(12); }, {{10, 20, 12, 16}, kShapeBox}},
        Change{
            "Height", [](MarkedScene& s) { s.shape.SetHeight(40); }, {kShapeBox, {10, 20, 30, 40}}},
        Change{"FarAway",
               [](MarkedScene& s) {
                   // The new box lies well clear of the old one, so a single box spanning both
                   // would fail here.
                   s.shape.SetBounds({60, 2, 8, 8});
               },
               {kShapeBox, {60, 2, 8, 8}}},
        Change{
            "Label", [](MarkedScene& s) { s.label.SetLeft(44); }, {{44, 40, 40, 13}, kLabelBox}}),
    [](const auto& info) { return info.param.Name; });

// The box stays where it is when only the look changes, so it is marked once and not as an old and
// new pair. The panel's own colour shows everywhere, so it marks the whole panel.
INSTANTIATE_TEST_SUITE_P(
    Looks, Redraw,
    testing::Values(
        Change{"Brush", [](MarkedScene& s) { s.shape.SetBrushColor(clRed); }, {kShapeBox}},
        Change{"Shape", [](MarkedScene& s) { s.shape.SetShape(stCircle); }, {kShapeBox}},
        Change{"Hide", [](MarkedScene& s) { s.shape.SetVisible(false); }, {kShapeBox}},
        Change{"Show",
               [](MarkedScene& s) {
                   // The label starts visible, so it has to be hidden before showing it can change
                   // anything. Hiding and showing mark the same box once each, hence two equal
                   // entries.
                   s.label.SetVisible(false);
                   s.label.SetVisible(true);
               },
               {kLabelBox, kLabelBox}},
        Change{"LabelColor", [](MarkedScene& s) { s.label.SetColor(clMaroon); }, {kLabelBox}},
        Change{"Caption", [](MarkedScene& s) { s.label.SetCaption("Box"); }, {kLabelBox}},
        Change{"PanelColor", [](MarkedScene& s) { s.panel.SetColor(clAqua); }, {{0, 0, 100, 80}}}),
    [](const auto& info) { return info.param.Name; });

// Nothing outside the panel is ever drawn, so no mark reaches beyond it.
INSTANTIATE_TEST_SUITE_P(ClippedToThePanel, Redraw,
                         testing::Values(Change{"PartlyLeft",
                                                [](MarkedScene& s) { s.shape.SetLeft(-12); },
                                                {{0, 20, 18, 16}, kShapeBox}},
                                         Change{"PartlyBelow",
                                                [](MarkedScene& s) { s.shape.SetTop(70); },
                                                {kShapeBox, {10, 70, 30, 10}}},
                                         Change{"WhollyOutside",
                                                [](MarkedScene& s) {
                                                    // The panel is 100 wide, so at left 100 the shape is
                                                    // just past its right edge.
                                                    s.shape.SetLeft(100);
                                                    // That move still marked the box the shape left, so
                                                    // the list is emptied to keep only what happens
                                                    // while the shape is outside.
                                                    s.sink.marks.clear();
                                                    s.shape.SetBrushColor(clRed);
                                                    // With a width of 30 the shape now ends at column 0,
                                                    // just past the left edge. Both its old and its new
                                                    // box are outside, so neither is marked.
                                                    s.shape.SetLeft(-30);
                                                },
                                                {}},
                                         Change{"Covering",
                                                [](MarkedScene& s) {
                                                    // The new box reaches past all four edges and is cut
                                                    // down to the panel, 0,0 100x80.
                                                    s.shape.SetBounds({-5, -5, 200, 200});
                                                },
                                                {{0, 0, 100, 80}, kShapeBox}}),
                         [](const auto& info) { return info.param.Name; });

TEST(RedrawSinkLink, PanelTellsItsSinkWhenItIsDestroyed) {
    RecordingSink sink;
    {
        // The inner block ends the panel's life before the sink is examined.
        TPanel panel;
        panel.SetRedrawSink(&sink);
    }
    EXPECT_TRUE(sink.panelDestroyed);

    RecordingSink detached;
    {
        TPanel panel;
        panel.SetRedrawSink(&detached);
        // Passing null detaches the sink, so the destructor has nobody to tell.
        panel.SetRedrawSink(nullptr);
    }
    EXPECT_FALSE(detached.panelDestroyed);
}

}  // namespace
