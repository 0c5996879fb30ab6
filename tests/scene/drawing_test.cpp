/*
 * Draws panels into a RasterCanvas and checks the pixels. Few pictures are written out by hand:
 * the expected one mostly comes from drawing the same thing another way, such as a shape painted
 * alone, a panel without the hidden element, or a full repaint to hold against a partial one. The
 * tests go from the frame and single shapes through clipping, drawing order and labels to the
 * claims of plain background that the panel makes to the canvas. The last ones check that painting
 * just an area, or just the areas marked as changed, gives the same pixels as painting everything.
 */
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "raster_canvas.h"
#include "scene/aquarium.h"
#include "scene/element.h"
#include "scene/panel.h"
#include "scene/swim.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace scene;

// The order of the tests decides the corners: shadow is tried first, so the highlight keeps only
// the top-left one. A 2 by 2 panel is one highlight pixel and three shadow pixels, with no water.
TColor ExpectedBackground(int x, int y, int w, int h, TColor water) {
    if (x == w - 1 || y == h - 1) return clBtnShadow;  // with the top-right and bottom-left corners
    if (x == 0 || y == 0) return clBtnHighlight;
    return water;
}

// Nothing of the panel's picture may land outside the panel.
void ExpectNothingOutsidePanel(const RasterCanvas& canvas, const Rect& client) {
    // The loop below sees only pixels the canvas holds, so writes beyond its area have to show in
    // this count.
    EXPECT_EQ(canvas.StrayWrites(), 0);
    const Rect& area = canvas.Area();
    int outside = 0;
    for (int y = area.Top; y < area.Bottom(); ++y)
        for (int x = area.Left; x < area.Right(); ++x)
            if (!client.Contains(x, y) && canvas.At(x, y) != RasterCanvas::kUntouched) ++outside;
    EXPECT_EQ(outside, 0) << "pixels drawn outside the panel";
}

class PanelBackground : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PanelBackground, RaisedFrameAroundTheWater) {
    const auto [w, h] = GetParam();
    TPanel panel;
    panel.SetBounds({0, 0, w, h});
    panel.SetColor(clNavy);
    const RasterCanvas canvas = RenderPanel(panel);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(canvas.At(x, y), ExpectedBackground(x, y, w, h, clNavy)) << x << "," << y;
    ExpectNothingOutsidePanel(canvas, panel.ClientRect());
}

// The 3 by 3 panel has a single pixel of water, and the panels 2 wide have none, their two edges
// taking up every column.
INSTANTIATE_TEST_SUITE_P(Sizes, PanelBackground,
                         testing::Values(std::pair{569, 441}, std::pair{10, 6}, std::pair{3, 3},
                                         std::pair{2, 2}, std::pair{2, 9}));

// A panel with a few overlapping elements and a label, the way the aquarium uses them.
struct SmallScene {
    // The elements are added in drawing order. The panel refers to them rather than copying them,
    // so a test changes the picture by changing the members. The list's type is spelled out
    // because pointers to shapes and to a label have no common type to deduce.
    SmallScene() {
        panel.SetBounds({0, 0, 120, 90});
        panel.SetColor(clNavy);
        for (TElement* e : std::initializer_list<TElement*>{&under, &over, &chest, &label})
            panel.Add(*e);
        label.SetColor(clMaroon);
        label.SetFont({"MS Sans Serif", -16, clWindowText});
    }

    TPanel panel;
    TShape under{"under", stEllipse, {10, 10, 57, 25}, clYellow};
    TShape over{"over", stCircle, {40, 5, 65, 25}, clAqua};
    TShape chest{"chest", stRoundRect, {30, 50, 70, 35}, clMaroon};
    TLabel label{"label", "Chest", {46, 58, 30, 12}};
};

// The pixels a shape alone leaves on an untouched canvas, in panel coordinates.
RasterCanvas PaintAlone(const TShape& shape) {
    // The canvas covers just the shape's box, so callers check that a point is in the box before
    // they ask for its pixel.
    RasterCanvas canvas(shape.BoundsRect());
    shape.Paint(canvas);
    return canvas;
}

TEST(ShapeDrawing, FillEqualToTheWaterShowsOnlyTheOutline) {
    for (TShapeType type :
         {stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle}) {
        SCOPED_TRACE(type);
        TPanel panel;
        panel.SetBounds({0, 0, 100, 60});
        panel.SetColor(clNavy);
        // Rendered before the shape is added, as the reference for every pixel the shape leaves
        // alone.
        const RasterCanvas water = RenderPanel(panel);
        TShape shape("shape", type, {10, 10, 57, 25}, clNavy);
        panel.Add(shape);
        const RasterCanvas drawn = RenderPanel(panel);

        const RasterCanvas alone = PaintAlone(shape);
        int outline = 0;
        for (int y = -kCanvasMargin; y < 60 + kCanvasMargin; ++y) {
            for (int x = -kCanvasMargin; x < 100 + kCanvasMargin; ++x) {
                // With the fill the same as the water, black pixels are the only trace the shape
                // may leave.
                const bool onOutline =
                    shape.BoundsRect().Contains(x, y) && alone.At(x, y) == clBlack;
                outline += onOutline;
                ASSERT_EQ(drawn.At(x, y), onOutline ? clBlack : water.At(x, y)) << x << "," << y;
            }
        }
        // Without this, a shape that drew nothing at all would pass.
        EXPECT_GT(outline, 0);
    }
}

// The figure follows the shape's current type and size, however it got them.
TEST(ShapeDrawing, ChangedShapeDrawsLikeOneMadeThatWay) {
    // One shape goes through all the steps, so a figure kept from an earlier step would show. The
    // first step changes only the box, the second only the type, and the later ones both.
    TShape changed("changed", stEllipse, {10, 10, 57, 25}, clRed);
    const std::vector<std::pair<TShapeType, Rect>> steps{{stEllipse, {12, 8, 30, 40}},
                                                         {stCircle, {12, 8, 30, 40}},
                                                         {stRoundRect, {0, 0, 129, 65}},
                                                         {stRectangle, {5, 5, 3, 3}}};
    for (const auto& [type, box] : steps) {
        changed.SetBounds(box);
        changed.SetShape(type);
        const TShape made("made", type, box, clRed);
        EXPECT_TRUE(PaintAlone(changed).SamePixels(PaintAlone(made))) << type;
    }
}

// Box is in the coordinates of a panel 100 wide and 60 high.
struct ClipCase {
    std::string Name;
    Rect Box;
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.Name; }
};

class ShapeClipping : public testing::TestWithParam<ClipCase> {};

// The figure shows exactly where it lies inside the panel, over the frame, and nowhere else.
TEST_P(ShapeClipping, ShowsOnlyThePartInsideThePanel) {
    TPanel panel;
    panel.SetBounds({0, 0, 100, 60});
    panel.SetColor(clNavy);
    const RasterCanvas water = RenderPanel(panel);
    TShape shape("shape", stEllipse, GetParam().Box, clRed);
    panel.Add(shape);
    const RasterCanvas drawn = RenderPanel(panel);
    const RasterCanvas alone = PaintAlone(shape);

    const Rect client = panel.ClientRect();
    int shown = 0;
    for (int y = 0; y < client.Height; ++y) {
        for (int x = 0; x < client.Width; ++x) {
            // The box is checked first because the canvas of the lone shape reaches no further.
            // Pixels in the box but outside the ellipse stay untouched there, and must show the
            // water or the frame.
            const bool figure =
                shape.BoundsRect().Contains(x, y) && alone.At(x, y) != RasterCanvas::kUntouched;
            shown += figure;
            ASSERT_EQ(drawn.At(x, y), figure ? alone.At(x, y) : water.At(x, y)) << x << "," << y;
        }
    }
    ExpectNothingOutsidePanel(drawn, client);
    // A box that only touches an edge does not meet the panel: {-57, 10, 57, 25} ends just before
    // column 0. A new case should overlap by more than a corner of its box, since an ellipse
    // leaves the corners empty and nothing would be shown.
    const bool meetsPanel = shape.BoundsRect().Intersects(client);
    EXPECT_EQ(shown > 0, meetsPanel);
}

INSTANTIATE_TEST_SUITE_P(Positions, ShapeClipping,
                         testing::Values(ClipCase{"NegativeLeft", {-30, 10, 57, 25}},
                                         ClipCase{"OverTheLeftFrame", {0, 10, 57, 25}},
                                         ClipCase{"PastTheRightAndBottom", {70, 45, 57, 25}},
                                         ClipCase{"AboveTheTop", {20, -12, 57, 25}},
                                         ClipCase{"LeftAtPanelWidth", {100, 10, 57, 25}},
                                         ClipCase{"WhollyLeftOfThePanel", {-57, 10, 57, 25}},
                                         ClipCase{"TopAtPanelHeight", {20, 60, 57, 25}},
                                         ClipCase{"CoversThePanel", {-10, -10, 120, 80}}),
                         [](const auto& info) { return info.param.Name; });

TEST(ElementOrder, LaterElementsAreDrawnOverEarlierOnes) {
    SmallScene s;
    const RasterCanvas canvas = RenderPanel(s.panel);
    EXPECT_EQ(canvas.At(64, 20), clAqua);    // inside both shapes
    EXPECT_EQ(canvas.At(20, 22), clYellow);  // under's own part
    // Row 75 is below the label, which ends at row 69, so this is the chest's own colour.
    EXPECT_EQ(canvas.At(50, 75), clMaroon);
}

TEST(ElementOrder, HiddenElementLeavesNoTraceAndReturnsInItsPlace) {
    SmallScene s;
    const RasterCanvas shown = RenderPanel(s.panel);

    s.under.SetVisible(false);
    const RasterCanvas hidden = RenderPanel(s.panel);
    // The reference holds copies of the other three elements, added in the same order, and never
    // had the hidden one.
    TPanel without;
    without.SetBounds(s.panel.BoundsRect());
    without.SetColor(s.panel.Color());
    TShape over("over", s.over.Shape(), s.over.BoundsRect(), s.over.BrushColor());
    without.Add(over);
    TShape chest("chest", s.chest.Shape(), s.chest.BoundsRect(), s.chest.BrushColor());
    without.Add(chest);
    TLabel label("label", s.label.Caption(), s.label.BoundsRect());
    label.SetColor(s.label.Color());
    label.SetFont(s.label.Font());
    without.Add(label);
    EXPECT_TRUE(hidden.SamePixels(RenderPanel(without)));

    s.under.SetVisible(true);
    EXPECT_TRUE(RenderPanel(s.panel).SamePixels(shown));
    // Had the element come back at the end of the order, this pixel would be yellow.
    EXPECT_EQ(RenderPanel(s.panel).At(64, 20), clAqua);  // still under the later element
}

TEST(LabelDrawing, OpaqueBoxWithTheCaptionAtItsTopLeft) {
    SmallScene s;
    s.label.SetColor(clGreen);  // unlike the chest beneath, so that the box shows
    const RasterCanvas canvas = RenderPanel(s.panel);
    // Stops the test before Texts()[0] is read from an empty list.
    ASSERT_EQ(canvas.Texts().size(), 1u);
    const RasterCanvas::Text& text = canvas.Texts()[0];
    EXPECT_EQ(text.X, 46);
    EXPECT_EQ(text.Y, 58);
    EXPECT_EQ(text.Caption, "Chest");
    EXPECT_EQ(text.Font, s.label.Font());
    for (int y = 58; y < 70; ++y) {
        for (int x = 46; x < 76; ++x) {
            // The test canvas draws a caption as one pixel per character along its top row, so the
            // five letters of "Chest" fill columns 46 to 50.
            const bool glyph = y == 58 && x < 46 + 5;
            EXPECT_EQ(canvas.At(x, y), glyph ? clWindowText : clGreen) << x << "," << y;
        }
    }
}

TEST(LabelDrawing, TextIsClippedToTheLabelAndThePanel) {
    TPanel panel;
    panel.SetBounds({0, 0, 40, 30});
    // The 14 characters would reach from column -3 to column 10, but the label ends after column
    // 6, so both the panel's left edge and the label's right edge cut the text.
    TLabel label("label", "A long caption", {-3, 4, 10, 12});
    panel.Add(label);
    const RasterCanvas canvas = RenderPanel(panel);
    ExpectNothingOutsidePanel(canvas, panel.ClientRect());
    EXPECT_EQ(canvas.At(6, 4), clWindowText);  // the label's last column
    // The panel's colour was never set here, so this is its default one.
    EXPECT_EQ(canvas.At(7, 4), clBtnFace);     // the caption goes on, the label does not
}

TEST(WaterColour, ChangingItRedrawsTheWaterAndLeavesEveryElementAsItWas) {
    SmallScene s;
    const RasterCanvas navy = RenderPanel(s.panel);
    s.panel.SetColor(clAqua);
    const RasterCanvas aqua = RenderPanel(s.panel);
    int water = 0;
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The water is recognised by its colour, which works only while nothing else in the
            // small scene is navy. The new colour is also that of "over", whose pixels must stay
            // aqua all the same.
            const bool isWater = navy.At(x, y) == clNavy;
            water += isWater;
            ASSERT_EQ(aqua.At(x, y), isWater ? clAqua : navy.At(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(water, 0);
}

// The panel tells the canvas that only the water lies under an element where that
// is so: inside the frame and under no element drawn before. The test canvas checks
// every such claim against its pixels.
TEST(PlainBeneath, IsClaimedExactlyWhereOnlyTheWaterLies) {
    SmallScene s;
    // "under" is drawn first and "chest" meets nothing drawn before it; "over" lies
    // over "under", and the label over the chest.
    RasterCanvas full = RenderPanel(s.panel);
    // The two claims are for "under" and "chest".
    EXPECT_EQ(full.PlainClaims(), 2);
    EXPECT_EQ(full.FalsePlainClaims(), 0);

    // Where the area keeps "over" clear of "under", only the water lies beneath it.
    RasterCanvas part = RenderPanel(s.panel);
    // The area starts at column 70, while "under" ends at column 66, and the chest lies below it.
    // Only "over" is drawn, and its claim adds to the two the canvas already counted.
    s.panel.Paint(part, {70, 5, 35, 25});
    EXPECT_EQ(part.PlainClaims(), 2 + 1);
    EXPECT_EQ(part.FalsePlainClaims(), 0);

    // On the frame the background is not one colour.
    s.under.SetLeft(0);
    // At column 0 the box of "under" covers the frame, so only the chest's claim is left. Column 1
    // is the first one inside the frame, and there the claim returns.
    EXPECT_EQ(RenderPanel(s.panel).PlainClaims(), 1);
    s.under.SetLeft(1);
    EXPECT_EQ(RenderPanel(s.panel).PlainClaims(), 2);
}

// However the elements move over one another and the frame, no claim is false.
TEST(PlainBeneath, IsNeverClaimedFalselyAsTheFishSwims) {
    ManualTimerService timers;
    Aquarium aquarium{timers};
    aquarium.FormCreate();
    int claims = 0;
    for (int tick = 0; tick < 2 * 71; ++tick) {
        // The test moves the fish itself, one tick per call, without waiting for a timer.
        SwimTick(aquarium);
        const RasterCanvas canvas = RenderPanel(aquarium.Panel1);
        ASSERT_EQ(canvas.FalsePlainClaims(), 0) << "tick " << tick;
        claims += canvas.PlainClaims();
    }
    // More than one claim per tick on average shows that the check for false claims had something
    // to check.
    EXPECT_GT(claims, 2 * 71);
}

// Paints an area onto an untouched canvas: nothing outside the area may change.
TEST(PartialPaint, DrawsOnlyInsideTheArea) {
    SmallScene s;
    // Besides the whole panel and a piece of its middle, the areas hang over two corners, cover
    // only the left frame column, and pick out the single top-right pixel.
    for (const Rect& area : {Rect{0, 0, 120, 90}, Rect{50, 10, 20, 20}, Rect{-20, -20, 40, 40},
                             Rect{100, 70, 50, 50}, Rect{0, 0, 1, 90}, Rect{119, 0, 1, 1}}) {
        // A fresh canvas for each area, with a margin around the panel, so that anything drawn too
        // far out is seen.
        RasterCanvas canvas(
            {-kCanvasMargin, -kCanvasMargin, 120 + 2 * kCanvasMargin, 90 + 2 * kCanvasMargin});
        s.panel.Paint(canvas, area);
        const RasterCanvas full = RenderPanel(s.panel);
        // The area {-20, -20, 40, 40}, for instance, comes down to {0, 0, 20, 20}.
        const Rect painted = area.Intersected(s.panel.ClientRect());
        for (int y = canvas.Area().Top; y < canvas.Area().Bottom(); ++y) {
            for (int x = canvas.Area().Left; x < canvas.Area().Right(); ++x) {
                const TColor expected =
                    painted.Contains(x, y) ? full.At(x, y) : RasterCanvas::kUntouched;
                ASSERT_EQ(canvas.At(x, y), expected)
                    << x << "," << y << " area " << area.Left << "," << area.Top;
            }
        }
        EXPECT_EQ(canvas.StrayWrites(), 0);
    }
}

// A named change to the small scene. Apply may take several steps, whose marks are all collected
// before anything is repainted.
struct SceneChange {
    std::string Name;
    std::function<void(SmallScene&)> Apply;
    friend void PrintTo(const SceneChange& c, std::ostream* os) { *os << c.Name; }
};

class IncrementalRedraw : public testing::TestWithParam<SceneChange> {};

// Repainting only the marked areas must give the picture a full repaint gives.
TEST_P(IncrementalRedraw, RepaintingTheMarksGivesTheFullPicture) {
    RecordingSink sink;  // outlives the panel it listens to
    SmallScene s;
    // The picture from before the change; the marks must cover every pixel in which it differs
    // from the new one.
    RasterCanvas screen = RenderPanel(s.panel);
    s.panel.SetRedrawSink(&sink);
    GetParam().Apply(s);
    // The change is complete by now, so each repaint draws the final state and the order of the
    // marks does not matter. A mark that is too small leaves old pixels behind; one that is too
    // large goes unnoticed here.
    for (const Rect& mark : sink.marks) s.panel.Paint(screen, mark);
    const RasterCanvas full = RenderPanel(s.panel);
    int wrong = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) wrong += screen.At(x, y) != full.At(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IncrementalRedraw,
    testing::Values(SceneChange{"Hide", [](SmallScene& s) { s.under.SetVisible(false); }},
                    SceneChange{"HideAndShow",
                                [](SmallScene& s) {
                                    s.over.SetVisible(false);
                                    s.over.SetVisible(true);
                                }},
                    SceneChange{"MoveLeft",
                                [](SmallScene& s) { s.under.SetLeft(s.under.Left() - 10); }},
                    SceneChange{"MoveFar", [](SmallScene& s) { s.over.SetLeft(-40); }},
                    SceneChange{"MoveOut", [](SmallScene& s) { s.under.SetLeft(120); }},
                    SceneChange{"Resize",
                                [](SmallScene& s) {
                                    // The box moves and shrinks at once, so both the place it
                                    // leaves and the one it takes have to be marked.
                                    s.chest.SetBounds({20, 40, 40, 20});
                                }},
                    SceneChange{"Recolour", [](SmallScene& s) { s.under.SetBrushColor(clGray); }},
                    SceneChange{"Reshape", [](SmallScene& s) { s.over.SetShape(stRectangle); }},
                    SceneChange{"Water", [](SmallScene& s) { s.panel.SetColor(clBlue); }},
                    SceneChange{"LabelMoveAndHide",
                                [](SmallScene& s) {
                                    // The label is moved while it shows and hidden afterwards, so
                                    // its first place must have been marked by the move.
                                    s.label.SetLeft(0);
                                    s.label.SetVisible(false);
                                }},
                    SceneChange{"LabelColour", [](SmallScene& s) { s.label.SetColor(clGreen); }},
                    SceneChange{"MoveWhileHidden",
                                [](SmallScene& s) {
                                    s.under.SetVisible(false);
                                    // Nothing on screen changes at this step. Hiding has to mark
                                    // the old place and showing the new one, where the box now
                                    // starts at column 60.
                                    s.under.SetLeft(60);
                                    s.under.SetVisible(true);
                                }}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
