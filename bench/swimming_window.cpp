// The program swimming at a given speed, for measuring what it costs while it
// swims: the windows created as at start-up, the clock's interval set as the speed
// options set it, and "Start" pressed. Runs until it is closed or killed, or with
// TICKS until that many ticks have been counted.
//
// usage: swimming_window INTERVAL_MS [TICKS]

#include <functional>
#include <optional>
#include <utility>

#include "bench/tick_meter.h"
#include "toolkit/application/application.h"
#include "toolkit/application/timer_service.h"
#include "toolkit/desktop/frame_transfer.h"
#include "windows/program_windows.h"

namespace {

// The main window's own kind of timer, with each tick marked before it runs.
class MeteredTimers final : public scene::TimerService {
public:
    explicit MeteredTimers(int measuredTicks) : meter_(measuredTicks) {}

    // The timer service copies its handler on every tick. A handler holding only
    // `this` is copied in place, as the program's own is; one holding the clock's
    // handler too would be copied through the heap, a cost the program never pays.
    bool Start(std::uint32_t intervalMs, std::function<void()> onTick) override {
        onTick_ = std::move(onTick);
        return timers_.Start(intervalMs, [this] {
            meter_.Tick();
            onTick_();
        });
    }
    void Stop() override { timers_.Stop(); }

private:
    toolkit::QtTimerService timers_{toolkit::ApplicationClicks()};
    TickMeter meter_;
    std::function<void()> onTick_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<SwimArguments> arguments = ReadSwimArguments(argc, argv);
    if (!arguments) return 2;
    toolkit::SendFramesThroughSocket();
    toolkit::TApplication application(argc, argv);
    MeteredTimers timers(arguments->ticks);
    ProgramWindows windows(&timers);
    windows.form1->Aquarium().Timer1.SetInterval(static_cast<std::uint32_t>(arguments->intervalMs));
    windows.form1->show();
    windows.form1->Button1Click();
    return application.exec();
}
