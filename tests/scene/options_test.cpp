/*
 * Applies the scene's options to an Aquarium and checks that each one writes its own values, reads
 * back, and leaves the rest alone. The tables hold the expected values for each row or group. Most
 * tests take a snapshot with StateOf, edit the copy into the state they expect, and compare it
 * whole with a second snapshot, so a stray change shows up too. Redraws are followed through the
 * recording sink, whose marks are cleared just before the call under test.
 */
#include "scene/options.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/aquarium.h"
#include "tests/support/manual_timer_service.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scene_state.h"

namespace {

using scene::Aquarium;
using scene::DisplayGroup;
using scene::TColor;

class SceneOptions : public ::testing::Test {
protected:
    SceneOptions() {
        // The sink is attached only after FormCreate, so nothing that call marks ends up in the
        // recording.
        aquarium.FormCreate();
        aquarium.Panel1.SetRedrawSink(&sink);
    }
    // Runs after each test of this fixture, so the check on the timer service need not be repeated
    // in the tests.
    void TearDown() override { EXPECT_EQ(timers.starts, 0) << "the options never start the clock"; }

    // Declared before the aquarium, which takes it by constructor. Members are destroyed in
    // reverse order, so the scene goes first while its timer service still exists.
    ManualTimerService timers;
    RecordingSink sink;  // outlives the scene, which may tell it so as it goes
    Aquarium aquarium{timers};
};

// ---- fish kinds --------------------------------------------------------------------------

struct FishRow {
    int row;
    TColor body, eye, tail, fin;
};

// Looked up by array position, so the entry for row n must be the nth, counted from 0.
const FishRow kFishRows[] = {
    {0, scene::clYellow, scene::clBlue, scene::clRed, scene::clRed},
    {1, scene::clGray, scene::clBlack, scene::clSilver, scene::clSilver},
    {2, scene::clBlue, scene::clGreen, scene::clAqua, scene::clAqua},
};

TEST_F(SceneOptions, FishKindIsReadFromTheBodyAlone) {
    scene::ApplyFishKind(aquarium, 1);
    // Leaves the row's body colour in place and paints over the other three parts. A read that
    // also compared eye, tail or fin would no longer find row 1.
    aquarium.Shape2.SetBrushColor(scene::clWhite);
    aquarium.Shape3.SetBrushColor(scene::clWhite);
    aquarium.Shape4.SetBrushColor(scene::clWhite);
    EXPECT_EQ(scene::ReadFishKind(aquarium), 1);

    // Red and silver are tail and fin colours in the table, so a match against the wrong column
    // would show here.
    for (TColor body : {scene::clWhite, scene::clRed, scene::clSilver, scene::clBtnFace}) {
        aquarium.Shape1.SetBrushColor(body);
        EXPECT_EQ(scene::ReadFishKind(aquarium), std::nullopt) << std::hex << body;
    }
}

// ---- water colours and speeds ------------------------------------------------------------

struct WaterRow {
    int row;
    TColor color;
};

// Also indexed by position, so the order has to follow the row numbers.
const WaterRow kWaterRows[] = {{0, scene::clNavy}, {1, scene::clAqua}, {2, scene::clBlue}};

TEST_F(SceneOptions, WaterColourOutsideTheTableReadsBackAsNoMatch) {
    for (TColor water : {scene::clBtnFace, scene::clBlack, scene::clWhite, scene::clYellow}) {
        aquarium.Panel1.SetColor(water);
        EXPECT_EQ(scene::ReadWaterColor(aquarium), std::nullopt) << std::hex << water;
    }
}

struct SpeedRow {
    int row;
    std::uint32_t interval;
};

const SpeedRow kSpeedRows[] = {{0, 50}, {1, 100}, {2, 150}};

TEST_F(SceneOptions, IntervalOutsideTheTableReadsBackAsNoMatch) {
    // 49 and 101 lie one off a row and 75 halfway between two, so rounding to the nearest row
    // would be caught.
    for (std::uint32_t interval : {0u, 1u, 49u, 75u, 101u, 200u}) {
        aquarium.Timer1.SetInterval(interval);
        EXPECT_EQ(scene::ReadSpeed(aquarium), std::nullopt) << interval;
    }
}

TEST_F(SceneOptions, StartUpReadsBackAsTheFirstRowsAndEverythingShown) {
    EXPECT_EQ(scene::ReadFishKind(aquarium), 0);
    EXPECT_EQ(scene::ReadWaterColor(aquarium), 0);
    // Speed starts on row 1, an interval of 100, while the fish and the water start on row 0.
    EXPECT_EQ(scene::ReadSpeed(aquarium), 1);
    EXPECT_TRUE(scene::GroupShown(aquarium, DisplayGroup::Chest));
    EXPECT_TRUE(scene::GroupShown(aquarium, DisplayGroup::Bubbles));
    EXPECT_TRUE(scene::GroupShown(aquarium, DisplayGroup::Pebbles));
}

// ---- what all the row options share -------------------------------------------------------

struct RowOption {
    // Used only in failure messages.
    const char* name;
    std::function<void(Aquarium&, int)> apply;
    // Gives nothing when the scene's values match no row.
    std::function<std::optional<int>(const Aquarium&)> read;
    std::function<void(SceneState&, int)> written;  // what applying the row changes
};

// Lets the tests below run the same checks on the three options that choose a row. The lambdas
// index the tables directly, so they must be given a row from 0 to 2.
const RowOption kRowOptions[] = {
    {"fish kind", scene::ApplyFishKind, scene::ReadFishKind,
     [](SceneState& s, int row) {
         const FishRow& kind = kFishRows[row];
         s.body = kind.body;
         s.eye = kind.eye;
         s.tail = kind.tail;
         s.fin = kind.fin;
     }},
    {"water colour", scene::ApplyWaterColor, scene::ReadWaterColor,
     [](SceneState& s, int row) { s.water = kWaterRows[row].color; }},
    {"speed", scene::ApplySpeed, scene::ReadSpeed,
     [](SceneState& s, int row) { s.interval = kSpeedRows[row].interval; }},
};

TEST_F(SceneOptions, EachRowWritesItsValuesAloneAndReadsBack) {
    // From every row to every row, so that no row depends on the state it starts from.
    for (const RowOption& option : kRowOptions) {
        for (int from = 0; from < 3; ++from) {
            for (int to = 0; to < 3; ++to) {
                SCOPED_TRACE(::testing::Message()
                             << option.name << " from " << from << " to " << to);
                // The snapshot is taken after the first row is applied and then only the option's
                // own fields are overwritten. If applying the second row changes anything else
                // that SceneState holds, the comparison fails. Pairs with equal rows are included.
                option.apply(aquarium, from);
                SceneState expected = StateOf(aquarium);
                option.written(expected, to);

                option.apply(aquarium, to);

                EXPECT_EQ(StateOf(aquarium), expected);
                EXPECT_EQ(option.read(aquarium), to);
                // Setting the interval, or any other row, must not switch the timer on.
                EXPECT_FALSE(aquarium.Timer1.Enabled());
            }
        }
    }
}

TEST_F(SceneOptions, AnIndexOutsideTheRowsAppliesNothing) {
    // The starting rows are mixed so that clamping would be noticed. Taking -1 as row 0 would
    // change the fish and the water, and taking 3 as row 2 would change the water and the speed.
    scene::ApplyFishKind(aquarium, 2);
    scene::ApplyWaterColor(aquarium, 1);
    scene::ApplySpeed(aquarium, 0);
    const SceneState before = StateOf(aquarium);
    // Drops the marks made by the setup, so that the final check covers only the calls with a bad
    // index.
    sink.marks.clear();

    for (const RowOption& option : kRowOptions) {
        for (int row : {-1, 3, 4, INT_MIN, INT_MAX}) {
            option.apply(aquarium, row);
            EXPECT_EQ(StateOf(aquarium), before) << option.name << " row " << row;
        }
    }
    // Checked once after the loops: none of the 15 calls may have asked for a redraw.
    EXPECT_TRUE(sink.marks.empty());
}

TEST_F(SceneOptions, ApplyingARowTwiceEqualsApplyingItOnce) {
    for (const RowOption& option : kRowOptions) {
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(::testing::Message() << option.name << " row " << row);
            option.apply(aquarium, row);
            const SceneState once = StateOf(aquarium);
            // The first call may redraw, so its marks are dropped and only those of the second are
            // judged.
            sink.marks.clear();

            option.apply(aquarium, row);

            EXPECT_EQ(StateOf(aquarium), once);
            EXPECT_TRUE(sink.marks.empty()) << "the second time redraws something";
        }
    }
}

TEST_F(SceneOptions, BlueFishOnBlueWaterKeepsBothColours) {
    // Row 2 is blue in both tables. Neither option may shift its colour or hide the body to keep
    // the fish visible against the water.
    scene::ApplyFishKind(aquarium, 2);
    scene::ApplyWaterColor(aquarium, 2);

    EXPECT_EQ(aquarium.Shape1.BrushColor(), scene::clBlue);
    EXPECT_EQ(aquarium.Panel1.Color(), scene::clBlue);
    EXPECT_TRUE(aquarium.Shape1.Visible());
    EXPECT_EQ(scene::ReadFishKind(aquarium), 2);
    EXPECT_EQ(scene::ReadWaterColor(aquarium), 2);
}

// ---- display groups ------------------------------------------------------------------------

struct GroupRow {
    DisplayGroup group;
    const char* name;
    std::vector<std::string> members;  // in the order they are set
};

// The member order matters: the test below compares it with the order of the redraw marks.
const GroupRow kGroupRows[] = {
    {DisplayGroup::Chest, "chest", {"Shape16", "Label1"}},
    {DisplayGroup::Bubbles,
     "bubbles",
     {"Shape6", "Shape7", "Shape8", "Shape9", "Shape10", "Shape11", "Shape12"}},
    {DisplayGroup::Pebbles, "pebbles", {"Shape13", "Shape14", "Shape15"}},
};

// Returns the scene's own element, not a copy. An unknown name throws, so a wrong entry in the
// table fails the test instead of being passed over.
const scene::TElement& ElementNamed(const Aquarium& a, const std::string& name) {
    for (const scene::TElement* element : a.Panel1.Elements()) {
        if (element->Name() == name) return *element;
    }
    throw std::invalid_argument(name);
}

TEST_F(SceneOptions, HidingAndShowingAGroupSetsExactlyItsMembersInOrder) {
    for (const GroupRow& row : kGroupRows) {
        SCOPED_TRACE(row.name);
        std::vector<scene::Rect> memberBoxes;
        for (const std::string& name : row.members) {
            // Collected in table order before anything changes, to serve as the expected list of
            // marks.
            memberBoxes.push_back(ElementNamed(aquarium, name).BoundsRect());
        }
        // Hides first, because the groups start out shown. That way both steps are real changes
        // and each must mark the members.
        for (bool shown : {false, true}) {
            SceneState expected = StateOf(aquarium);
            // at() throws for a name that the snapshot lacks, where operator[] would quietly add
            // one.
            for (const std::string& name : row.members) expected.visible.at(name) = shown;
            sink.marks.clear();

            scene::ShowGroup(aquarium, row.group, shown);

            EXPECT_EQ(StateOf(aquarium), expected) << "shown " << shown;
            EXPECT_EQ(scene::GroupShown(aquarium, row.group), shown);
            // Each member marks its own box as it changes, so the marks give the order.
            EXPECT_EQ(sink.marks, memberBoxes) << "shown " << shown;
        }
    }
}

TEST_F(SceneOptions, HidingTheChestHidesItsLabelAndShowingShowsBoth) {
    scene::ShowGroup(aquarium, DisplayGroup::Chest, false);
    EXPECT_FALSE(aquarium.Shape16.Visible());
    EXPECT_FALSE(aquarium.Label1.Visible());

    scene::ShowGroup(aquarium, DisplayGroup::Chest, true);
    EXPECT_TRUE(aquarium.Shape16.Visible());
    EXPECT_TRUE(aquarium.Label1.Visible());
}

TEST_F(SceneOptions, GroupsAreReadBackFromTheirNamedMember) {
    // The chest reads Shape16 and the pebbles Shape15, whatever the other members say.
    aquarium.Label1.SetVisible(false);
    // One member of each group is now hidden while the member that is read stays visible, so both
    // groups must still count as shown.
    aquarium.Shape13.SetVisible(false);
    EXPECT_TRUE(scene::GroupShown(aquarium, DisplayGroup::Chest));
    EXPECT_TRUE(scene::GroupShown(aquarium, DisplayGroup::Pebbles));

    // With the members that are read hidden as well, the answer has to turn.
    aquarium.Shape16.SetVisible(false);
    aquarium.Shape15.SetVisible(false);
    EXPECT_FALSE(scene::GroupShown(aquarium, DisplayGroup::Chest));
    EXPECT_FALSE(scene::GroupShown(aquarium, DisplayGroup::Pebbles));
}

TEST_F(SceneOptions, ShowingAGroupTwiceEqualsShowingItOnce) {
    for (const GroupRow& row : kGroupRows) {
        for (bool shown : {false, true}) {
            // Brings the group into the wanted state whatever it was before; only the repeated
            // call below must do nothing.
            scene::ShowGroup(aquarium, row.group, shown);
            const SceneState once = StateOf(aquarium);
            sink.marks.clear();

            scene::ShowGroup(aquarium, row.group, shown);

            EXPECT_EQ(StateOf(aquarium), once) << row.name << " shown " << shown;
            EXPECT_TRUE(sink.marks.empty()) << row.name << " shown " << shown;
        }
    }
}

// ---- each option leaves the others alone ----------------------------------------------------

struct OptionCase {
    // Says which option and row or state failed.
    std::string name;
    std::function<void(Aquarium&)> apply;
    std::function<void(SceneState&)> forgetOwnFields;  // what the option may change
};

// Builds 15 cases: three options with three rows each, and three groups both shown and hidden.
std::vector<OptionCase> AllOptionCases() {
    std::vector<OptionCase> cases;
    for (int row = 0; row < 3; ++row) {
        const std::string suffix = " row " + std::to_string(row);
        // The row is captured by value, as the loop variable is gone when the case runs.
        cases.push_back({"fish kind" + suffix, [row](Aquarium& a) { scene::ApplyFishKind(a, row); },
                         [](SceneState& s) { s.body = s.eye = s.tail = s.fin = 0; }});
        cases.push_back({"water colour" + suffix,
                         [row](Aquarium& a) { scene::ApplyWaterColor(a, row); },
                         [](SceneState& s) { s.water = 0; }});
        cases.push_back({"speed" + suffix, [row](Aquarium& a) { scene::ApplySpeed(a, row); },
                         [](SceneState& s) { s.interval = 0; }});
    }
    // The lambdas below keep a reference to the group. That holds because it refers to an element
    // of the static table, not to a copy made by the loop.
    for (const GroupRow& group : kGroupRows) {
        for (bool shown : {false, true}) {
            cases.push_back(
                {std::string(group.name) + (shown ? " shown" : " hidden"),
                 [&group, shown](Aquarium& a) { scene::ShowGroup(a, group.group, shown); },
                 [&group](SceneState& s) {
                     // Removes the members from the snapshot altogether, so their visibility no
                     // longer counts in the comparison.
                     for (const std::string& member : group.members) s.visible.erase(member);
                 }});
        }
    }
    return cases;
}

TEST_F(SceneOptions, EachOptionLeavesTheOthersAsTheyWere) {
    // A scene away from its start, so that an option writing a neighbour's start value shows.
    scene::ApplyFishKind(aquarium, 1);
    scene::ApplyWaterColor(aquarium, 2);
    scene::ApplySpeed(aquarium, 0);
    scene::ShowGroup(aquarium, DisplayGroup::Bubbles, false);

    // The scene is not reset between cases. Each case is compared with a snapshot taken just
    // before it, so what earlier cases changed is on both sides.
    for (const OptionCase& option : AllOptionCases()) {
        SceneState before = StateOf(aquarium);
        option.apply(aquarium);
        SceneState after = StateOf(aquarium);
        // The same fields are blanked in both snapshots, so any difference that remains is a
        // change the option should not have made.
        option.forgetOwnFields(before);
        option.forgetOwnFields(after);
        EXPECT_EQ(after, before) << option.name;
    }
}

}  // namespace
