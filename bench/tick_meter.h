#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

// Counts the ticks of a swimming benchmark program and, given a number, quits
// after that many. Instructions per tick are then the difference between two runs
// of different lengths, counted from launch to exit, over the difference in ticks:
// all else, start-up and shutdown, is the same in both runs.
class TickMeter {
public:
    // 0 ticks: run until closed.
    explicit TickMeter(int ticks) : ticks_(ticks) {}

    // Call as each tick begins.
    void Tick() {
        if (ticks_ > 0 && ++counted_ == ticks_) QCoreApplication::quit();
    }

private:
    int ticks_;
    int counted_ = 0;
};

struct SwimArguments {
    long intervalMs;
    int ticks;  // 0: run until closed
};

// The arguments of a swimming benchmark program: INTERVAL_MS [TICKS]. When they
// are not that, says how to call it and returns nothing.
inline std::optional<SwimArguments> ReadSwimArguments(int argc, char* argv[]) {
    const long intervalMs = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    const int ticks = argc == 3 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 0;
    if (intervalMs > 0 && argc <= 3 && ticks >= 0) return SwimArguments{intervalMs, ticks};
    std::fprintf(stderr, "usage: %s INTERVAL_MS [TICKS]\n", argv[0]);
    return std::nullopt;
}
