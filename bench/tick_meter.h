#pragma once

#include <QCoreApplication>
#include <cstdlib>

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

// The arguments of a swimming benchmark program: INTERVAL_MS [TICKS]. Returns false
// when they are not that.
inline bool ReadSwimArguments(int argc, char* argv[], long& intervalMs, int& ticks) {
    intervalMs = argc >= 2 ? std::strtol(argv[1], nullptr, 10) : 0;
    ticks = argc == 3 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 0;
    return intervalMs > 0 && argc <= 3 && ticks >= 0;
}
