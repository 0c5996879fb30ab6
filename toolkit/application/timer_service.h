#pragma once

#include <QObject>

#include "scene/swim_clock.h"
#include "toolkit/input/input_order.h"

namespace toolkit {

// Ticks from Qt's event loop. A precise timer keeps the period to about a
// millisecond and does not drift; a coarse one may be late by up to 5%.
// A timer is held only while the clock runs. A tick waits behind a click that is
// pending when it is due, as `clicks` tells (none where it is null).
class QtTimerService final : public QObject, public scene::TimerService {
public:
    explicit QtTimerService(const PendingClicks* clicks, QObject* parent = nullptr)
        : QObject(parent), clicks_(clicks) {}
    ~QtTimerService() override { Stop(); }

    bool Start(std::uint32_t intervalMs, std::function<void()> onTick) override;
    void Stop() override;
    bool IsRunning() const { return timerId_ != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Tick(int timerId);

    const PendingClicks* clicks_;
    int timerId_ = 0;
    bool tickWaiting_ = false;  // behind a pending click
    std::function<void()> onTick_;
};

}  // namespace toolkit
