#include "toolkit/application/timer_service.h"

#include <QTimer>
#include <QTimerEvent>
#include <chrono>
#include <utility>

namespace toolkit {

bool QtTimerService::Start(std::uint32_t intervalMs, std::function<void()> onTick) {
    Stop();
    timerId_ = startTimer(std::chrono::milliseconds(intervalMs), Qt::PreciseTimer);
    if (timerId_ == 0) return false;
    onTick_ = std::move(onTick);
    return true;
}

void QtTimerService::Stop() {
    if (timerId_ != 0) killTimer(timerId_);
    timerId_ = 0;
}

void QtTimerService::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_ || !onTick_ || tickWaiting_) return;
    Tick(timerId_);
}

// A click pending when the tick is due came first: it is acted on before the tick,
// which then comes only if the clock still runs, on the same timer.
void QtTimerService::Tick(int timerId) {
    tickWaiting_ = false;
    if (timerId != timerId_ || !onTick_) return;
    if (clicks_ != nullptr && clicks_->ClickPending()) {
        tickWaiting_ = true;
        QTimer::singleShot(std::chrono::milliseconds(1), Qt::PreciseTimer, this,
                           [this, timerId] { Tick(timerId); });
        return;
    }
    // The handler may stop or restart this timer; it runs from its own copy.
    const auto tick = onTick_;
    tick();
}

}  // namespace toolkit
