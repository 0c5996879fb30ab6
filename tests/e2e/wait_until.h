#pragma once

#include <chrono>
#include <thread>

namespace e2e {

// Polls `done` until it holds or `bound` has passed; the answer says which.
// The bounds are generous: the machines are small and shared, and a condition
// that holds is noticed within one `poll` anyway.
template <typename Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds bound,
               std::chrono::milliseconds poll = std::chrono::milliseconds(50)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace e2e
