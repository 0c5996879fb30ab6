#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "scene/swim_clock.h"

// The one fake timer service of the tests: it grants a timer unless told to
// refuse, and ticks only when the test says so.
//
//     ManualTimerService timers;
//     scene::Aquarium aquarium{timers};
//     aquarium.FormCreate();
//     aquarium.Timer1.SetEnabled(true);   // timers.running, timers.interval == 100
//     timers.Fire();                      // one tick: the fish swims one step
//     timers.refuse = true;               // the next Start is refused, as with no timers left
//
// A test that never fires it gets a clock that never ticks, so the fish keeps its place.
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
