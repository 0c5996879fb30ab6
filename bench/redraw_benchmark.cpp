// What a tick of the swim clock repaints and costs to repaint, next to a repaint of
// the whole water panel showing the same scene, on Qt's offscreen platform.
//
// The area a tick repaints is taken from the paint event Qt sends the water panel
// after the tick, and set against the pixels that changed: those where the whole
// panel painted afresh after the tick differs from the same before it. Every
// changed pixel must lie in the area repainted; the area is reported beside the
// changed pixels, the rectangles it is made of, and the union of the fish's old
// and new boxes. The one-ellipse reference's changed pixels are counted the same
// way, from its own painting. Two pairs are timed: painting a tick's area against
// the whole panel into an image, and the full road through the event loop (tick,
// paint, flush) against a repaint of the whole panel by the same road.

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <array>
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/main_window_run.h"
#include "scene/aquarium.h"
#include "scene/swim.h"
#include "toolkit/application/application.h"
#include "toolkit/drawing/qt_canvas.h"
#include "toolkit/drawing/water_panel.h"
#include "windows/program_windows.h"

namespace {

// The regions Qt asks the water panel to repaint.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget& panel) : panel_(panel) { panel.installEventFilter(this); }
    ~PaintRecorder() override { panel_.removeEventFilter(this); }

    // Everything painted since the last call.
    QRegion Take() { return std::exchange(painted_, QRegion()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted_ += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget& panel_;
    QRegion painted_;
};

std::array<scene::Rect, 4> FishBoxes(const scene::Aquarium& a) {
    return {a.Shape1.BoundsRect(), a.Shape2.BoundsRect(), a.Shape3.BoundsRect(),
            a.Shape4.BoundsRect()};
}

double AreaOf(const QRegion& region) {
    double area = 0;
    for (const QRect& r : region) area += static_cast<double>(r.width()) * r.height();
    return area;
}

// One tick through the event loop: what Qt asked to repaint, what the union of
// the fish's old and new boxes, clipped to the panel, is, and the pixels that
// changed.
struct TickArea {
    QRegion Painted;
    QRegion FishUnion;
    int Changed = 0;
    int ChangedOutsidePainted = 0;
};

// The pixels where two pictures differ, and of them those outside `painted`.
std::pair<int, int> Differences(const QImage& before, const QImage& after, const QRegion& painted) {
    int changed = 0;
    int outside = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            ++changed;
            outside += !painted.contains(QPoint(x, y));
        }
    }
    return {changed, outside};
}

// The one-ellipse reference's picture with its ellipse's box at `left`, painted as
// it paints.
QImage EllipseAt(int left) {
    const scene::Rect water = scene::kPanelLayout;
    QImage image(water.Width, water.Height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::darkBlue);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::yellow);
    const scene::Rect body = scene::kShapeLayout[0].Box;
    painter.drawEllipse(QRect(left, body.Top, body.Width, body.Height).adjusted(0, 0, -1, -1));
    return image;
}

struct Scene {
    ProgramWindows windows;
    toolkit::WaterPanel* panel = nullptr;
    std::unique_ptr<PaintRecorder> recorder;

    scene::Aquarium& Aquarium() { return windows.form1->Aquarium(); }
    double PanelArea() const { return static_cast<double>(panel->width()) * panel->height(); }

    TickArea Tick(bool countChanges = false) {
        const auto before = FishBoxes(Aquarium());
        const QImage pictureBefore = countChanges ? panel->grab().toImage() : QImage();
        recorder->Take();
        scene::SwimTick(Aquarium());
        QCoreApplication::processEvents();
        const auto after = FishBoxes(Aquarium());
        QRegion fish;
        for (const scene::Rect& box : before) fish += toolkit::ToQRect(box);
        for (const scene::Rect& box : after) fish += toolkit::ToQRect(box);
        TickArea tick{recorder->Take(), fish & panel->rect()};
        if (countChanges) {
            std::tie(tick.Changed, tick.ChangedOutsidePainted) =
                Differences(pictureBefore, panel->grab().toImage(), tick.Painted);
        }
        return tick;
    }

    // The first tick from the starting scene, whatever ran before: repetitions may
    // run in any order, and each must measure the same picture.
    TickArea FirstTick() {
        Aquarium().FormCreate();
        QCoreApplication::processEvents();
        return Tick();
    }
};

std::unique_ptr<Scene> scene_;

// The scene as the program starts, one tick on: the fish in the middle of the water.
void BM_PaintTickArea(benchmark::State& state) {
    Scene& s = *scene_;
    const TickArea tick = s.FirstTick();
    QImage image(s.panel->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        s.panel->render(&image, tick.Painted.boundingRect().topLeft(), tick.Painted,
                        QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
    state.counters["area_pct"] = AreaOf(tick.Painted) / s.PanelArea() * 100;
}

// What any paint of the panel costs, however small: the floor under a tick's paint.
void BM_PaintOnePixel(benchmark::State& state) {
    Scene& s = *scene_;
    s.FirstTick();
    QImage image(s.panel->size(), QImage::Format_RGB32);
    const QRegion one(QRect(300, 20, 1, 1));
    for (auto _ : state) {
        s.panel->render(&image, one.boundingRect().topLeft(), one, QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
}

void BM_PaintWholePanel(benchmark::State& state) {
    Scene& s = *scene_;
    s.FirstTick();
    QImage image(s.panel->size(), QImage::Format_RGB32);
    const QRegion whole(s.panel->rect());
    for (auto _ : state) {
        s.panel->render(&image, QPoint(), whole, QWidget::DrawChildren);
        benchmark::ClobberMemory();
    }
    state.counters["area_pct"] = 100;
}

// Ticks through a few whole crossings, so that every position counts: in the
// middle, half out at either edge, and the wrap that leaves nothing to repaint.
void BM_TickRepaint(benchmark::State& state) {
    Scene& s = *scene_;
    constexpr int kTicks = 3 * 71;
    double largest = 0;
    double painted = 0;
    double rects = 0;
    double changed = 0;
    double fishUnion = 0;
    int missed = 0;
    for (int i = 0; i < kTicks; ++i) {
        const TickArea tick = s.Tick(true);
        largest = std::max(largest, AreaOf(tick.Painted));
        painted += AreaOf(tick.Painted);
        rects += tick.Painted.rectCount();
        changed += tick.Changed;
        fishUnion += AreaOf(tick.FishUnion);
        if (tick.ChangedOutsidePainted > 0) ++missed;
    }
    // The ellipse's crossing: 70 moves from just beyond the water's right edge, and
    // the wrap, which changes nothing.
    double ellipseChanged = 0;
    QImage before = EllipseAt(scene::kPanelLayout.Width);
    for (int move = 1; move <= 70; ++move) {
        QImage after = EllipseAt(scene::kPanelLayout.Width - move * scene::kSwimStep);
        ellipseChanged += Differences(before, after, QRegion()).first;
        before = std::move(after);
    }
    for (auto _ : state) {
        scene::SwimTick(s.Aquarium());
        QCoreApplication::processEvents();
    }
    s.recorder->Take();
    state.counters["largest_area_pct"] = largest / s.PanelArea() * 100;
    state.counters["ticks_missing_a_change"] = missed;
    state.counters["painted_px"] = painted / kTicks;
    state.counters["rects"] = rects / kTicks;
    state.counters["changed_px"] = changed / kTicks;
    state.counters["fish_union_px"] = fishUnion / kTicks;
    state.counters["ellipse_changed_px"] = ellipseChanged / 71;
}

void BM_WholePanelRepaint(benchmark::State& state) {
    Scene& s = *scene_;
    for (auto _ : state) {
        s.panel->update();
        QCoreApplication::processEvents();
    }
    s.recorder->Take();
}

BENCHMARK(BM_PaintTickArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOnePixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintWholePanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholePanelRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    toolkit::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    scene_ = std::make_unique<Scene>();
    scene_->panel = scene_->windows.form1->findChild<toolkit::WaterPanel*>("Panel1");
    if (scene_->panel == nullptr) {
        std::fprintf(stderr, "redraw_benchmark: the main window has no water panel\n");
        return 1;
    }
    scene_->recorder = std::make_unique<PaintRecorder>(*scene_->panel);
    const int status = RunBenchmarksWithWindowShown(*scene_->windows.form1, "redraw_benchmark");
    scene_.reset();
    return status;
}
