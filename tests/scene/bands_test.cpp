/*
 * Checks how UnionBands turns boxes, which may overlap, repeat or be empty, into separate
 * rectangles covering the same pixels, ordered by top and then left. Fixed cases give exact
 * results, and random boxes are then held against the pixel coverage and the rules of the form.
 * The last tests use a panel with a recording sink: inside a MarkBatch its marks are held back,
 * and the end of the outermost batch sends their union in one go.
 */
#include "scene/bands.h"

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/recording_sink.h"

namespace {

using scene::Rect;
using scene::UnionBands;

// Name becomes part of the test's name, so it must be unique and made of letters and digits;
// PrintTo makes failure reports show it too.
struct BandCase {
    std::string Name;
    std::vector<Rect> Boxes;
    std::vector<Rect> Bands;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.Name; }
};

class Bands : public testing::TestWithParam<BandCase> {};

// The vectors are compared in order, so a right set of bands in the wrong order fails.
TEST_P(Bands, AreTheUnionInBandForm) {
    EXPECT_EQ(UnionBands(GetParam().Boxes), GetParam().Bands);
}

// The fish at its start and one tick on: body, eye, tail and fin, old and new.
const std::vector<Rect> kFishTick{{232, 184, 89, 41}, {240, 192, 17, 10}, {304, 192, 57, 25},
                                  {272, 208, 17, 33}, {222, 184, 89, 41}, {230, 192, 17, 10},
                                  {294, 192, 57, 25}, {262, 208, 17, 33}};

// A new band starts wherever the covered columns change. In "Overlapping", rows 0 and 1 have only
// the first box (columns 0 to 3), rows 2 and 3 have both (0 to 5), and rows 4 and 5 only the
// second (2 to 5). In "FishTick" the two bodies join into 222 to 320, and the tails widen rows 192
// to 216 up to column 360.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bands,
    testing::Values(
        BandCase{"Nothing", {}, {}},
        BandCase{"OnlyEmptyBoxes", {{5, 5, 0, 4}, {1, 1, 3, 0}, {2, 2, -1, 5}}, {}},
        BandCase{"OneBox", {{3, 4, 5, 6}}, {{3, 4, 5, 6}}},
        BandCase{"EmptyBoxesAddNothing", {{9, 9, 0, 0}, {3, 4, 5, 6}}, {{3, 4, 5, 6}}},
        BandCase{"SameBoxTwice", {{3, 4, 5, 6}, {3, 4, 5, 6}}, {{3, 4, 5, 6}}},
        BandCase{"InsideAnother", {{0, 0, 10, 10}, {2, 2, 3, 3}}, {{0, 0, 10, 10}}},
        BandCase{"MovedAlongItsRows", {{10, 0, 20, 5}, {0, 0, 20, 5}}, {{0, 0, 30, 5}}},
        BandCase{"TouchingSideBySide", {{0, 0, 4, 4}, {4, 0, 4, 4}}, {{0, 0, 8, 4}}},
        BandCase{"TouchingOneAboveTheOther", {{0, 4, 4, 4}, {0, 0, 4, 4}}, {{0, 0, 4, 8}}},
        BandCase{
            "ApartOnTheSameRows", {{10, 0, 2, 3}, {0, 0, 2, 3}}, {{0, 0, 2, 3}, {10, 0, 2, 3}}},
        BandCase{
            "ApartOneAboveTheOther", {{0, 10, 2, 2}, {0, 0, 2, 2}}, {{0, 0, 2, 2}, {0, 10, 2, 2}}},
        BandCase{"Overlapping",
                 {{0, 0, 4, 4}, {2, 2, 4, 4}},
                 {{0, 0, 4, 2}, {0, 2, 6, 2}, {2, 4, 4, 2}}},
        BandCase{
            "Cross", {{4, 0, 2, 10}, {0, 4, 10, 2}}, {{4, 0, 2, 4}, {0, 4, 10, 2}, {4, 6, 2, 4}}},
        BandCase{"TwoColumnsOfTheSameRows",
                 {{0, 0, 2, 4}, {5, 2, 2, 2}, {5, 0, 2, 2}},
                 {{0, 0, 2, 4}, {5, 0, 2, 4}}},
        BandCase{"FishTick",
                 kFishTick,
                 {{222, 184, 99, 8}, {222, 192, 139, 25}, {222, 217, 99, 8}, {262, 225, 27, 16}}}),
    [](const auto& info) { return info.param.Name; });

bool Covers(const std::vector<Rect>& rects, int x, int y) {
    return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.Contains(x, y); });
}

// Any boxes at all: the bands cover exactly their pixels, and are in the form a
// window system keeps: ordered, apart, and no band that could be one with the next.
TEST(BandsOfRandomBoxes, CoverExactlyTheirPixelsInBandForm) {
    // The fixed seed repeats the same boxes on each run with the same standard library.
    std::mt19937 random(13);
    std::uniform_int_distribution<int> place(-2, 20);
    // Sizes of 0 and -1 mix in empty boxes. The furthest right or bottom edge is 20 + 9 = 29, so
    // the scan from -3 to 31 passes every box on all sides.
    std::uniform_int_distribution<int> size(-1, 9);
    std::uniform_int_distribution<int> count(0, 8);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<Rect> boxes(static_cast<std::size_t>(count(random)));
        for (Rect& b : boxes) b = {place(random), place(random), size(random), size(random)};
        const std::vector<Rect> bands = UnionBands(boxes);
        SCOPED_TRACE("trial " + std::to_string(trial));

        for (int y = -3; y < 32; ++y) {
            for (int x = -3; x < 32; ++x) ASSERT_EQ(Covers(bands, x, y), Covers(boxes, x, y));
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const Rect& r = bands[i];
            ASSERT_FALSE(r.IsEmpty());
            if (i == 0) continue;
            const Rect& p = bands[i - 1];
            if (p.Top == r.Top) {
                ASSERT_EQ(p.Height, r.Height) << "one band, one height";
                // Right() is the first column past the box, so equality would mean two touching
                // boxes that should have been joined.
                ASSERT_LT(p.Right(), r.Left) << "apart and ordered within a band";
            } else {
                // Bands may touch here; whether a touching pair should have been one is checked
                // below.
                ASSERT_GE(r.Top, p.Bottom()) << "bands ordered and apart";
            }
        }
        // Two bands that touch have different columns, or they would be one.
        for (std::size_t i = 0; i < bands.size();) {
            // The rectangles from i up to next form one band, and those from next up to end the
            // band after it. After the last band both stop at the list's size and the comparison
            // is skipped.
            std::size_t next = i;
            while (next < bands.size() && bands[next].Top == bands[i].Top) ++next;
            std::size_t end = next;
            while (end < bands.size() && bands[end].Top == bands[next].Top) ++end;
            // Only bands that touch and have equally many rectangles can match, and the equal
            // count keeps next + k within the list.
            if (next < bands.size() && bands[next].Top == bands[i].Bottom() &&
                end - next == next - i) {
                bool same = true;
                for (std::size_t k = 0; k < next - i; ++k) {
                    same = same && bands[i + k].Left == bands[next + k].Left &&
                           bands[i + k].Width == bands[next + k].Width;
                }
                ASSERT_FALSE(same) << "band at row " << bands[i].Top << " should reach further";
            }
            i = next;
        }
    }
}

// The sink is declared before the panel, so it is destroyed after it. It is attached once the
// bounds are set, so sizing the panel leaves no marks in it.
struct BatchedPanel : testing::Test {
    BatchedPanel() {
        panel.SetBounds({0, 0, 100, 80});
        panel.SetRedrawSink(&sink);
    }
    RecordingSink sink;
    scene::TPanel panel;
};

TEST_F(BatchedPanel, HoldsItsMarksUntilTheBatchEndsThenSendsTheirUnionOnce) {
    {
        const scene::TPanel::MarkBatch batch(panel);
        panel.Invalidate({10, 10, 20, 5});
        panel.Invalidate({0, 10, 20, 5});
        // Columns 50 to 99 and rows 70 to 79 remain, hence {50, 70, 50, 10} below.
        panel.Invalidate({50, 70, 90, 90});  // clipped to the panel
        EXPECT_TRUE(sink.marks.empty());
    }
    EXPECT_EQ(sink.unions, 1);
    EXPECT_EQ(sink.marks, (std::vector<Rect>{{0, 10, 30, 5}, {50, 70, 50, 10}}));
}

TEST_F(BatchedPanel, SendsOnlyWhenTheOutermostBatchEnds) {
    {
        const scene::TPanel::MarkBatch outer(panel);
        {
            // The end of the inner batch must not send anything. Its mark waits and joins the
            // touching one made later: columns 1 to 2 and 3 to 4 give {1, 1, 4, 2}.
            const scene::TPanel::MarkBatch inner(panel);
            panel.Invalidate({1, 1, 2, 2});
        }
        EXPECT_EQ(sink.unions, 0);
        panel.Invalidate({3, 1, 2, 2});
    }
    EXPECT_EQ(sink.unions, 1);
    EXPECT_EQ(sink.marks, (std::vector<Rect>{{1, 1, 4, 2}}));
}

TEST_F(BatchedPanel, SendsNothingWhenNothingWasMarked) {
    {
        const scene::TPanel::MarkBatch batch(panel);
        // Clipping leaves nothing of this mark, and the sink must then not be called even with an
        // empty union.
        panel.Invalidate({200, 200, 5, 5});  // wholly outside
    }
    EXPECT_EQ(sink.unions, 0);
    EXPECT_TRUE(sink.marks.empty());
}

TEST_F(BatchedPanel, MarksGoStraightToTheSinkOutsideABatch) {
    { const scene::TPanel::MarkBatch batch(panel); }
    // The empty batch before this has ended, so the panel must be back to passing marks on
    // directly.
    panel.Invalidate({1, 2, 3, 4});
    EXPECT_EQ(sink.unions, 0);
    EXPECT_EQ(sink.marks, (std::vector<Rect>{{1, 2, 3, 4}}));
}

}  // namespace
