/*
 * Checks how the fish moves on each tick, calling SwimTick directly so that no timer has to run.
 * The body, Shape1, goes 10 columns left per tick and the other three shapes keep fixed distances
 * from it. Once the tail, Shape3, has left the water on the left, the next tick puts the body at
 * 569. The remaining tests cover what a tick marks for redrawing and that hidden decorations leave
 * the movement alone.
 */
#include "scene/swim.h"

#include <vector>

#include <gtest/gtest.h>

#include "scene/aquarium.h"
#include "scene/options.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/recording_sink.h"

namespace {

class SwimTest : public ::testing::Test {
protected:
    SwimTest() { aquarium.FormCreate(); }

    // Puts the fish with its parts attached at the given body position.
    void PlaceBody(int left) {
        // The distances must match those in ExpectPartsAttached, or every check after placing the
        // fish would fail.
        aquarium.Shape1.SetLeft(left);
        aquarium.Shape2.SetLeft(left + 8);
        aquarium.Shape3.SetLeft(left + 72);
        aquarium.Shape4.SetLeft(left + 40);
    }

    // Distances are measured from wherever the body is now; the tops are fixed, since the fish
    // swims level.
    void ExpectPartsAttached() {
        const int body = aquarium.Shape1.Left();
        EXPECT_EQ(aquarium.Shape2.Left(), body + 8);
        EXPECT_EQ(aquarium.Shape3.Left(), body + 72);
        EXPECT_EQ(aquarium.Shape4.Left(), body + 40);
        EXPECT_EQ(aquarium.Shape1.Top(), 184);
        EXPECT_EQ(aquarium.Shape2.Top(), 192);
        EXPECT_EQ(aquarium.Shape3.Top(), 192);
        EXPECT_EQ(aquarium.Shape4.Top(), 208);
    }

    ManualTimerService timers;
    scene::Aquarium aquarium{timers};
};

TEST_F(SwimTest, FromTheStartTheFishSwims37StepsThenWrapsToTheRightEdge) {
    // The body starts at 232, so after 37 ticks it is at 232 - 370 = -138. Before that last step
    // the tail was at -128 + 72 = -56, with one column still showing, so the fish swam on.
    for (int tick = 1; tick <= 37; ++tick) {
        scene::SwimTick(aquarium);
        ASSERT_EQ(aquarium.Shape1.Left(), 232 - 10 * tick) << "tick " << tick;
        ExpectPartsAttached();
    }
    EXPECT_EQ(aquarium.Shape1.Left(), -138);
    scene::SwimTick(aquarium);
    EXPECT_EQ(aquarium.Shape1.Left(), 569);
    ExpectPartsAttached();
}

TEST_F(SwimTest, EachCrossingFromTheRightEdgeTakes71Ticks) {
    PlaceBody(569);
    for (int crossing = 0; crossing < 3; ++crossing) {
        std::vector<int> lefts;
        // Seventy steps lead from 569 to -131, which puts the tail at -59, out of the water; the
        // 71st tick wraps back to 569, so each crossing starts alike.
        for (int tick = 0; tick < 71; ++tick) {
            scene::SwimTick(aquarium);
            lefts.push_back(aquarium.Shape1.Left());
        }
        EXPECT_EQ(lefts.front(), 559);
        EXPECT_EQ(lefts[69], -131);
        EXPECT_EQ(lefts.back(), 569) << "crossing " << crossing;
    }
}

// The eight boxes a tick changes reach the sink at once, as their union.
TEST_F(SwimTest, ATickMarksTheUnionOfTheFishOldAndNewBoxesAtOnce) {
    RecordingSink sink;
    aquarium.Panel1.SetRedrawSink(&sink);
    scene::SwimTick(aquarium);
    // The sink is local and goes before the fixture's aquarium, so it must be detached while it
    // still exists.
    aquarium.Panel1.SetRedrawSink(nullptr);
    EXPECT_EQ(sink.unions, 1);
    // The body moves from 232 to 222. Between rows 192 and 217 the tail widens the union to column
    // 361, giving 361 - 222 = 139; below row 225 only the fin is left, from 262 to 289.
    EXPECT_EQ(sink.marks,
              (std::vector<scene::Rect>{
                  {222, 184, 99, 8}, {222, 192, 139, 25}, {222, 217, 99, 8}, {262, 225, 27, 16}}));
}

struct EdgeCase {
    int bodyLeft;
    int expectedAfterTick;
};

class SwimEdgeTest : public SwimTest, public ::testing::WithParamInterface<EdgeCase> {};

// The tail is 57 wide and sits 72 right of the body, so it is wholly outside from body position
// -129 on, where its left is -57. The position before the tick decides.
TEST_P(SwimEdgeTest, WrapsOnlyOnceTheTailHasLeftTheWater) {
    PlaceBody(GetParam().bodyLeft);
    scene::SwimTick(aquarium);
    EXPECT_EQ(aquarium.Shape1.Left(), GetParam().expectedAfterTick);
    ExpectPartsAttached();
}

INSTANTIATE_TEST_SUITE_P(TailAtTheLeftEdge, SwimEdgeTest,
                         ::testing::Values(EdgeCase{-121, -131},  // tail at -49: still inside
                                           EdgeCase{-128, -138},  // tail at -56: one column left
                                           EdgeCase{-129, 569},   // tail at exactly -57
                                           EdgeCase{-131, 569},   // tail at -59
                                           EdgeCase{1000, 990},   // far right: keeps swimming
                                           EdgeCase{-5000, 569}));

TEST_F(SwimTest, HiddenDecorationsDoNotChangeTheMovement) {
    std::vector<int> shown;
    // Eighty ticks reach past the first wrap at tick 38, so both runs include it.
    for (int tick = 0; tick < 80; ++tick) {
        scene::SwimTick(aquarium);
        shown.push_back(aquarium.Shape1.Left());
    }
    // Back to the starting position, so that the second run can be compared tick by tick.
    PlaceBody(232);
    for (auto group :
         {scene::DisplayGroup::Chest, scene::DisplayGroup::Bubbles, scene::DisplayGroup::Pebbles}) {
        scene::ShowGroup(aquarium, group, false);
    }
    for (int tick = 0; tick < 80; ++tick) {
        scene::SwimTick(aquarium);
        ASSERT_EQ(aquarium.Shape1.Left(), shown[static_cast<std::size_t>(tick)]) << "tick " << tick;
        ASSERT_TRUE(aquarium.Shape1.Visible());
    }
}

}  // namespace
