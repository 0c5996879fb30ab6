// What a tick of the swim clock costs to repaint, next to a repaint of the whole
// water panel showing the same scene, on Qt's offscreen platform.
//
// The area a tick repaints is taken from the paint event Qt sends the water panel
// after the tick, and checked against the union of the fish's old and new boxes.
// Two pairs are timed: painting that area against the whole panel into an image,
// and the full road through the event loop (tick, paint, flush) against a repaint
// of the whole panel by the same road.

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <array>
#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/main_window_run.h"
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

// One tick through the event loop: what Qt asked to repaint, and what the union of
// the fish's old and new boxes, clipped to the panel, is.
struct TickArea {
    QRegion Painted;
    QRegion FishUnion;
};

struct Scene {
    ProgramWindows windows;
    toolkit::WaterPanel* panel = nullptr;
    std::unique_ptr<PaintRecorder> recorder;

    scene::Aquarium& Aquarium() { return windows.form1->Aquarium(); }
    double PanelArea() const { return static_cast<double>(panel->width()) * panel->height(); }

    TickArea Tick() {
        const auto before = FishBoxes(Aquarium());
        recorder->Take();
        scene::SwimTick(Aquarium());
        QCoreApplication::processEvents();
        const auto after = FishBoxes(Aquarium());
        QRegion fish;
        for (const scene::Rect& box : before) fish += toolkit::ToQRect(box);
        for (const scene::Rect& box : after) fish += toolkit::ToQRect(box);
        return {recorder->Take(), fish & panel->rect()};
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
    state.counters["is_fish_union"] = tick.Painted == tick.FishUnion ? 1 : 0;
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
    double largest = 0;
    int notFishUnion = 0;
    for (int i = 0; i < 3 * 71; ++i) {
        const TickArea tick = s.Tick();
        largest = std::max(largest, AreaOf(tick.Painted));
        if (tick.Painted != tick.FishUnion) ++notFishUnion;
    }
    for (auto _ : state) {
        scene::SwimTick(s.Aquarium());
        QCoreApplication::processEvents();
    }
    s.recorder->Take();
    state.counters["largest_area_pct"] = largest / s.PanelArea() * 100;
    state.counters["ticks_not_fish_union"] = notFishUnion;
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
