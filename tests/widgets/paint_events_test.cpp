#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/options.h"
#include "tests/support/windows_test.h"
#include "toolkit/drawing/qt_canvas.h"
#include "toolkit/drawing/water_panel.h"

namespace {

// Keeps the region of every paint event the water panel receives.
class PaintLog final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // Returning false passes the event on to the panel, so logging does not suppress the
        // painting being measured.
        return false;
    }
    std::vector<QRegion> regions;
};

// Gives one enclosing rectangle, which can cover gaps between the elements. An empty list gives a
// null rectangle.
QRect BoxesOf(const std::vector<const scene::TElement*>& elements) {
    QRect united;
    for (const scene::TElement* e : elements) united |= toolkit::ToQRect(e->BoundsRect());
    return united;
}

class PaintEvents : public WindowsTest {
protected:
    void SetUp() override {
        panel_ = windows.form1->findChild<toolkit::WaterPanel*>(QStringLiteral("Panel1"));
        ASSERT_NE(panel_, nullptr);
        panel_->installEventFilter(&log_);
        WindowsTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        // The first showing paints everything; start counting once it is on screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log_.regions.empty(); }, 5000));
        Settle();
        log_.regions.clear();
    }

    // Lets every pending update reach the screen.
    static void Settle() {
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }

    // The paints that one change caused, once the loop has had its chance to paint.
    const std::vector<QRegion>& PaintsAfter(const std::function<void()>& change) {
        // The log must be empty at this point; otherwise the wait below ends at once and older
        // paints are counted with the new ones. The returned reference is the log itself, so
        // clearing it later also empties what the caller holds.
        change();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !log_.regions.empty(); }, 5000));
        // Goes on past the first paint, so that a second one caused by the same change is logged
        // too.
        Settle();
        return log_.regions;
    }

    // The pixels where the screen differs from the panel painted afresh (grab()
    // paints the whole panel apart from the screen); -1 where there is no screen.
    int TracesOnTheScreen() const {
        const auto* screen =
            dynamic_cast<const QImage*>(windows.form1->backingStore()->paintDevice());
        if (screen == nullptr) {
            ADD_FAILURE() << "the main window has no screen image";
            return -1;
        }
        const QImage fresh = panel_->grab().toImage();
        EXPECT_EQ(fresh.devicePixelRatio(), screen->devicePixelRatio());
        int traces = 0;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x)
                traces += (screen->pixel(x, y) | 0xFF000000) != (fresh.pixel(x, y) | 0xFF000000);
        return traces;
    }

    std::vector<const scene::TElement*> Fish() {
        return {&Scene().Shape1, &Scene().Shape2, &Scene().Shape3, &Scene().Shape4};
    }

    toolkit::WaterPanel* panel_ = nullptr;
    PaintLog log_;
};

void ExpectOnePaintOf(const std::vector<QRegion>& paints, const QRect& bounds) {
    // The ASSERT leaves only this helper, so a caller that goes on to index the paints checks for
    // an empty log itself.
    ASSERT_EQ(paints.size(), 1u) << "the changes of one handler arrive in one paint";
    EXPECT_EQ(paints[0].boundingRect(), bounds);
}

TEST_F(PaintEvents, SwimTickRepaintsOnlyTheFishOldAndNewBoxesInOnePaint) {
    windows.form1->Button1Click();  // "Start"
    const QRect before = BoxesOf(Fish());
    const auto& paints = PaintsAfter([&] { timers.Fire(); });
    // A tick moves the fish 10 to the left, here from 232 to 222, so the old boxes below are the
    // new ones moved right by 10.
    ASSERT_EQ(Scene().Shape1.Left(), 222);
    const QRect after = BoxesOf(Fish());

    ExpectOnePaintOf(paints, before | after);
    ASSERT_FALSE(paints.empty());
    QRegion fishUnion;
    for (const scene::TElement* part : Fish()) {
        const QRect box = toolkit::ToQRect(part->BoundsRect());
        EXPECT_TRUE((QRegion(box) - paints[0]).isEmpty()) << part->Name() << " new box";
        EXPECT_TRUE((QRegion(box.translated(10, 0)) - paints[0]).isEmpty())
            << part->Name() << " old box";
        fishUnion += box;
        fishUnion += box.translated(10, 0);
    }
    // Comparing whole regions also catches paint in the gaps between boxes, which a bounding
    // rectangle would hide.
    EXPECT_EQ(paints[0], fishUnion) << "nothing but the old and new boxes";
}

TEST_F(PaintEvents, WrapTickRepaintsOnlyThePanelPartsItTouches) {
    scene::Aquarium& a = Scene();
    a.Shape1.SetLeft(-131);
    a.Shape2.SetLeft(-131 + scene::kEyeOffsetX);
    a.Shape3.SetLeft(-131 + scene::kTailOffsetX);
    a.Shape4.SetLeft(-131 + scene::kFinOffsetX);
    Settle();
    // Moving the fish into place causes paints of its own, which are dropped before the tick is
    // measured.
    log_.regions.clear();
    windows.form1->Button1Click();
    // The fish goes from wholly left of the panel to wholly right of it: nothing to paint.
    timers.Fire();
    Settle();
    EXPECT_EQ(a.Shape1.Left(), 569);
    EXPECT_TRUE(log_.regions.empty());
}

TEST_F(PaintEvents, FishKindChangeRepaintsTheFishInOnePaint) {
    const auto& paints = PaintsAfter([&] { scene::ApplyFishKind(Scene(), 1); });
    ExpectOnePaintOf(paints, BoxesOf(Fish()));
}

TEST_F(PaintEvents, WaterColourChangeRepaintsTheWholePanelInOnePaint) {
    const auto& paints = PaintsAfter([&] { scene::ApplyWaterColor(Scene(), 2); });
    ExpectOnePaintOf(paints, QRect(0, 0, 569, 441));
}

TEST_F(PaintEvents, HidingTheBubblesRepaintsTheirColumnInOnePaint) {
    scene::Aquarium& a = Scene();
    const auto& paints =
        PaintsAfter([&] { scene::ShowGroup(a, scene::DisplayGroup::Bubbles, false); });
    // The boxes are read after the bubbles are hidden, so this relies on BoundsRect not depending
    // on visibility.
    ExpectOnePaintOf(paints, BoxesOf({&a.Shape6, &a.Shape7, &a.Shape8, &a.Shape9, &a.Shape10,
                                      &a.Shape11, &a.Shape12}));
}

// Every frame of whole crossings, the wraps and both edges among them, is on the
// screen what a full repaint gives, at the screen's own pixel ratio (the test command
// runs this at 1.5 and 2 as well): a tick repaints only where it marked, and the
// canvas puts the fish down as one picture however the marks cut it, so a pixel a
// tick changes and does not repaint, or repaints wrong, would stay behind.
TEST_F(PaintEvents, EveryFrameOfACrossingIsAFullRepaint) {
    windows.form1->Button1Click();
    for (int tick = 1; tick <= 71 + 40; ++tick) {
        timers.Fire();
        Settle();
        ASSERT_EQ(TracesOnTheScreen(), 0)
            << "tick " << tick << ", body at " << Scene().Shape1.Left();
    }
}

// What is on the screen after a run of changes, each painted only where it marked,
// is the picture a full repaint gives; so no change leaves a trace behind, at the
// screen's own pixel ratio.
TEST_F(PaintEvents, ScreenShowsTheFullPictureAfterPartialRepaints) {
    scene::Aquarium& a = Scene();
    // The water first, since it repaints everything and would hide earlier traces.
    const std::vector<std::function<void()>> changes{
        [&] { scene::ApplyWaterColor(a, 1); },
        [&] { scene::ApplyFishKind(a, 2); },
        [&] { scene::ShowGroup(a, scene::DisplayGroup::Bubbles, false); },
        [&] { scene::ShowGroup(a, scene::DisplayGroup::Chest, false); },
        [&] { scene::ShowGroup(a, scene::DisplayGroup::Bubbles, true); },
        [&] { scene::ShowGroup(a, scene::DisplayGroup::Pebbles, false); },
    };
    windows.form1->Button1Click();
    for (std::size_t step = 0; step < 30; ++step) {
        log_.regions.clear();
        PaintsAfter([&] {
            timers.Fire();
            if (step % 5 == 0 && step / 5 < changes.size()) changes[step / 5]();
        });
    }
    EXPECT_EQ(TracesOnTheScreen(), 0);
}

TEST_F(PaintEvents, SettingCurrentValuesPaintsNothing) {
    scene::Aquarium& a = Scene();
    // These are the values the scene starts with, so a setter that repaints without comparing old
    // and new would show up in the log.
    scene::ApplyFishKind(a, 0);
    scene::ApplyWaterColor(a, 0);
    scene::ShowGroup(a, scene::DisplayGroup::Chest, true);
    a.Shape1.SetLeft(a.Shape1.Left());
    Settle();
    EXPECT_TRUE(log_.regions.empty());
}

}  // namespace
