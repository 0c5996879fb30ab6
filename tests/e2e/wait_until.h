#pragma once

#include <QDeadlineTimer>
#include <QTest>
#include <algorithm>
#include <chrono>

namespace e2e {

// Polls `done` until it holds or `bound` has passed; the answer says which.
// The bounds are generous: the machines are small and shared, and a condition
// that holds is noticed within one `poll` anyway. Each poll runs X tools or
// takes a screenshot, so it comes every `poll` rather than at QTest::qWaitFor's
// pace; the event loop runs in between, as it does in QTest::qWaitFor.
template <typename Condition>
bool WaitUntil(Condition&& done, std::chrono::milliseconds bound,
               std::chrono::milliseconds poll = std::chrono::milliseconds(50)) {
    const QDeadlineTimer deadline(bound);
    for (;;) {
        if (done()) return true;
        if (deadline.hasExpired()) return false;
        QTest::qWait(static_cast<int>(std::min<qint64>(poll.count(), deadline.remainingTime())));
    }
}

}  // namespace e2e
