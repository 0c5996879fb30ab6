#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "scene/swim_clock.h"

// A timer service that ticks only when the test says so and can be told to refuse.
class ManualTimerService final : public scene::TimerService {
public:
    bool Start(std::uint32_t intervalMs, std::function<void()> onTick) override {
        ++starts;
        if (refuse) return false;
        running = true;
        interval = intervalMs;
        onTick_ = std::move(onTick);
        return true;
    }
    void Stop() override {
        if (running) ++stops;
        running = false;
    }

    // Delivers one tick, as the desktop would when a period has passed.
    void Fire() {
        if (!running) return;
        const auto tick = onTick_;  // the tick may restart the clock, replacing onTick_
        tick();
    }

    bool refuse = false;
    bool running = false;
    std::uint32_t interval = 0;
    int starts = 0;  // every request for a timer, granted or refused
    int stops = 0;   // every running timer given back

private:
    std::function<void()> onTick_;
};
