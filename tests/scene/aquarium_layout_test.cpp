/*
 * Pins down the scene the aquarium starts with. A table gives the shapes in drawing order, and
 * ExpectInitialScene compares a built aquarium with it, then checks the label on the chest and the
 * offsets of the fish's parts. The tests run FormCreate on an untouched aquarium, on one whose
 * parts were moved and recoloured, and on one with a redraw sink attached, where it must cause no
 * marks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/aquarium.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/recording_sink.h"

namespace {

using namespace scene;

// One expected shape; Box is left, top, width and height in panel coordinates.
struct LayoutRow {
    const char* Name;
    TShapeType Type;
    Rect Box;
    TColor Color;
};

// The aquarium as it must look at start, in drawing order.
const std::vector<LayoutRow> kExpectedShapes{
    {"Shape1", stEllipse, {232, 184, 89, 41}, clYellow},  // body
    {"Shape2", stCircle, {240, 192, 17, 10}, clBlue},     // eye
    {"Shape3", stEllipse, {304, 192, 57, 25}, clRed},     // tail
    {"Shape4", stEllipse, {272, 208, 17, 33}, clRed},     // fin
    {"Shape5", stRectangle, {0, 376, 569, 65}, clOlive},  // ground
    {"Shape6", stCircle, {40, 336, 25, 25}, clAqua},      // bubbles
    {"Shape7", stCircle, {48, 304, 65, 25}, clAqua},
    {"Shape8", stCircle, {16, 272, 65, 25}, clAqua},
    {"Shape9", stCircle, {56, 240, 65, 20}, clAqua},
    {"Shape10", stCircle, {24, 184, 65, 20}, clAqua},
    {"Shape11", stCircle, {64, 128, 65, 15}, clAqua},
    {"Shape12", stCircle, {24, 64, 65, 15}, clAqua},
    {"Shape13", stEllipse, {456, 384, 57, 17}, clGray},  // pebbles
    {"Shape14", stEllipse, {312, 408, 65, 17}, clGray},
    {"Shape15", stEllipse, {120, 392, 65, 17}, clGray},
    {"Shape16", stRoundRect, {216, 336, 129, 65}, clMaroon},  // chest
};

// A failed ASSERT here leaves only this helper, so the calling test still runs its remaining
// checks.
void ExpectInitialScene(const Aquarium& a) {
    EXPECT_EQ(a.Panel1.BoundsRect(), (Rect{0, 0, 569, 441}));
    EXPECT_EQ(a.Panel1.Color(), clNavy);

    const std::vector<TElement*>& order = a.Panel1.Elements();
    // The extra element is the label, which must come last. The check also keeps order[i] and
    // order.back() within the list.
    ASSERT_EQ(order.size(), kExpectedShapes.size() + 1);
    for (std::size_t i = 0; i < kExpectedShapes.size(); ++i) {
        const LayoutRow& row = kExpectedShapes[i];
        SCOPED_TRACE(row.Name);
        const auto* shape = dynamic_cast<const TShape*>(order[i]);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->Name(), row.Name);
        EXPECT_EQ(shape->Shape(), row.Type);
        EXPECT_EQ(shape->BoundsRect(), row.Box);
        EXPECT_EQ(shape->BrushColor(), row.Color);
        EXPECT_TRUE(shape->Visible());
    }

    const auto* label = dynamic_cast<const TLabel*>(order.back());
    // Comparing addresses proves it is the aquarium's own label; a failed cast gives null, which
    // stops here before label is used.
    ASSERT_EQ(label, &a.Label1);
    EXPECT_EQ(label->Name(), "Label1");
    EXPECT_EQ(label->Caption(), "Сундук");
    EXPECT_EQ(label->Color(), clMaroon);
    EXPECT_EQ(label->Font(), (TFont{"MS Sans Serif", -16, clWindowText}));
    EXPECT_TRUE(label->Visible());
    // With the chest at (216, 336) this puts the label at (248, 352).
    EXPECT_EQ(label->Left(), a.Shape16.Left() + 32);
    EXPECT_EQ(label->Top(), a.Shape16.Top() + 16);
    // The label lies inside the chest, so the chest's colour frames its text.
    EXPECT_EQ(label->BoundsRect().Intersected(a.Shape16.BoundsRect()), label->BoundsRect());

    // These offsets follow from the table: the tail, for one, is 304 - 232 = 72 right of the body.
    // Moving a part in the table means changing them too.
    const Rect body = a.Shape1.BoundsRect();
    EXPECT_EQ(a.Shape2.Left() - body.Left, 8);
    EXPECT_EQ(a.Shape2.Top() - body.Top, 8);
    EXPECT_EQ(a.Shape3.Left() - body.Left, 72);
    EXPECT_EQ(a.Shape3.Top() - body.Top, 8);
    EXPECT_EQ(a.Shape4.Left() - body.Left, 40);
    EXPECT_EQ(a.Shape4.Top() - body.Top, 24);
}

TEST(AquariumLayout, FormCreateGivesTheLayoutTable) {
    ManualTimerService timers;
    Aquarium a(timers);
    a.FormCreate();
    ExpectInitialScene(a);
    // The label's size, 53 by 20, is checked only here.
    EXPECT_EQ(a.Label1.BoundsRect(), (Rect{248, 352, 53, 20}));
    EXPECT_FALSE(a.Timer1.Enabled());
    EXPECT_EQ(a.Timer1.Interval(), 100u);
}

// The creation step sets the fish, the chest and the water itself, whatever came before.
TEST(AquariumLayout, FormCreateRestoresWhatItSets) {
    ManualTimerService timers;
    Aquarium a(timers);
    a.Panel1.SetColor(clAqua);
    for (TShape* part : {&a.Shape1, &a.Shape2, &a.Shape3, &a.Shape4, &a.Shape16}) {
        // The body, for example, goes from (232, 184) to (132, 191), and green is no part's right
        // colour.
        part->SetBounds(part->BoundsRect().Translated(-100, 7));
        part->SetBrushColor(clGreen);
    }
    a.Label1.SetLeft(0);
    a.Label1.SetTop(0);
    a.FormCreate();
    ExpectInitialScene(a);
}

TEST(AquariumLayout, FormCreateOnTheLoadedLayoutMarksNothing) {
    RecordingSink sink;  // outlives the panel it listens to
    ManualTimerService timers;
    Aquarium a(timers);
    // Attached after construction, so the sink hears only what FormCreate does.
    a.Panel1.SetRedrawSink(&sink);
    a.FormCreate();
    // Everything already has its initial value, so nothing needs redrawing.
    EXPECT_TRUE(sink.marks.empty());
}

}  // namespace
