// How exactly the swim clock keeps time in the real program: the main window with
// its Qt timer service and event loop on the X server of $DISPLAY, swimming ten
// crossings (71 ticks each) at each speed the options offer.
//
// Each iteration is one crossing, and its time is the time of its 71 ticks: from
// "Start" or the last tick of the crossing before, to its 71st tick. The clock runs
// on through all ten, so a late tick or a slowly growing error shows in the
// crossings that follow as well as in the drift counter.

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/main_window_run.h"
#include "scene/swim.h"
#include "tests/support/manual_timer_service.h"
#include "toolkit/application/application.h"
#include "toolkit/application/timer_service.h"
#include "toolkit/desktop/frame_transfer.h"
#include "windows/program_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTicksPerCrossing = 71;
constexpr int kCrossings = 10;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Notes when each tick of the swim clock arrives: every timer event the event loop
// delivers to the program's timer service, just before the tick runs.
class TickRecorder final : public QObject {
public:
    TickRecorder() { qApp->installEventFilter(this); }
    ~TickRecorder() override { qApp->removeEventFilter(this); }

    const std::vector<Clock::time_point>& Ticks() const { return ticks_; }

    // Runs the event loop until `count` ticks have arrived in all; false when they
    // did not come within `bound`.
    bool WaitForTicks(std::size_t count, std::chrono::milliseconds bound) {
        if (ticks_.size() >= count) return true;
        QEventLoop loop;
        waitingFor_ = count;
        loop_ = &loop;
        QTimer::singleShot(bound, &loop, &QEventLoop::quit);
        loop.exec();
        loop_ = nullptr;
        return ticks_.size() >= count;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Timer &&
            dynamic_cast<toolkit::QtTimerService*>(receiver) != nullptr) {
            ticks_.push_back(Clock::now());
            if (loop_ != nullptr && ticks_.size() >= waitingFor_) loop_->quit();
        }
        return false;
    }

private:
    std::vector<Clock::time_point> ticks_;
    std::size_t waitingFor_ = 0;
    QEventLoop* loop_ = nullptr;
};

// Where the body must be after `ticks` ticks from the current position, worked out
// on a copy of the scene that no clock drives.
int BodyLeftAfter(const scene::Aquarium& from, std::size_t ticks) {
    ManualTimerService stillTimers;
    scene::Aquarium copy(stillTimers);
    copy.Shape1.SetLeft(from.Shape1.Left());
    copy.Shape3.SetLeft(from.Shape3.Left());
    for (std::size_t i = 0; i < ticks; ++i) scene::SwimTick(copy);
    return copy.Shape1.Left();
}

std::unique_ptr<ProgramWindows> windows;

void BM_Crossings(benchmark::State& state) {
    TForm1& form = *windows->form1;
    scene::Aquarium& aquarium = form.Aquarium();
    const auto interval = static_cast<std::uint32_t>(state.range(0));
    const auto expected = std::chrono::duration<double, std::milli>(interval);
    aquarium.Timer1.SetInterval(interval);
    const int bodyLeftExpected = BodyLeftAfter(aquarium, kTicksPerCrossing * kCrossings);

    TickRecorder recorder;
    const Clock::time_point start = Clock::now();
    form.Button1Click();  // "Start"
    std::vector<double> crossings;
    Clock::time_point crossingStart = start;
    for (auto _ : state) {
        const std::size_t ticks = crossings.size() * kTicksPerCrossing + kTicksPerCrossing;
        const auto bound = std::chrono::milliseconds(2 * kTicksPerCrossing * interval + 5000);
        if (!recorder.WaitForTicks(ticks, bound)) {
            state.SkipWithError("the swim clock stopped ticking");
            break;
        }
        const Clock::time_point crossingEnd = recorder.Ticks()[ticks - 1];
        const double ms = Milliseconds(crossingEnd - crossingStart);
        crossings.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        crossingStart = crossingEnd;
    }
    form.Button2Click();  // "Stop"
    if (crossings.size() != kCrossings) return;

    const std::vector<Clock::time_point> ticks(
        recorder.Ticks().begin(), recorder.Ticks().begin() + kTicksPerCrossing * kCrossings);
    if (aquarium.Shape1.Left() != bodyLeftExpected) {
        state.SkipWithError("the fish did not move once for every tick seen");
        return;
    }
    double worstPeriod = expected.count();
    Clock::time_point previous = start;
    for (const Clock::time_point tick : ticks) {
        const double period = Milliseconds(tick - previous);
        if (std::abs(period - expected.count()) > std::abs(worstPeriod - expected.count()))
            worstPeriod = period;
        previous = tick;
    }
    double worstCrossingError = 0;
    std::string label;
    for (const double ms : crossings) {
        const double crossingTarget = kTicksPerCrossing * expected.count();
        worstCrossingError =
            std::max(worstCrossingError, std::abs(ms - crossingTarget) / crossingTarget * 100);
        char text[32];
        std::snprintf(text, sizeof text, "%s%.1f", label.empty() ? "" : " ", ms);
        label += text;
    }
    const double total = Milliseconds(ticks.back() - start);
    state.counters["period_mean_ms"] = total / static_cast<double>(ticks.size());
    state.counters["period_worst_ms"] = worstPeriod;
    state.counters["crossing_worst_error_pct"] = worstCrossingError;
    state.counters["drift_ms"] = total - static_cast<double>(ticks.size()) * expected.count();
    state.SetLabel(label);
}

BENCHMARK(BM_Crossings)
    ->ArgName("interval_ms")
    ->Arg(50)
    ->Arg(100)
    ->Arg(150)
    ->Iterations(kCrossings)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    toolkit::SendFramesThroughSocket();
    toolkit::TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    windows = std::make_unique<ProgramWindows>();
    const int status = RunBenchmarksWithWindowShown(*windows->form1, "swim_clock_benchmark");
    windows.reset();
    return status;
}
