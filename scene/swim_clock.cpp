#include "swim_clock.h"

#include <utility>

#include "errors.h"

namespace scene {

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::SetInterval(std::uint32_t intervalMs) {
    if (intervalMs == interval_) return;
    interval_ = intervalMs;
    Restart();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
    onTimer_ = std::move(handler);
    Restart();
}

// Any real change starts the period afresh, so the next tick is one full interval away.
void TTimer::Restart() {
    if (running_) {
        service_.Stop();
        running_ = false;
    }
    if (!enabled_ || interval_ == 0 || !onTimer_) return;
    if (!service_.Start(interval_, [this] {
            if (onTimer_) onTimer_();
        })) {
        throw EOutOfResources("Not enough timers available");
    }
    running_ = true;
}

}  // namespace scene
