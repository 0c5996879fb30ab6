#pragma once

#include "toolkit/input/input_order.h"

// The one fake of the clicks a tick waits for: a click is pending while the test
// says so.
//
//     PendingClicksSwitch clicks;
//     toolkit::QtTimerService timers(&clicks);
//     clicks.pending = true;    // ticks wait
//     clicks.pending = false;   // the tick that waited comes
class PendingClicksSwitch final : public toolkit::PendingClicks {
public:
    bool ClickPending() const override { return pending; }

    bool pending = false;
};
