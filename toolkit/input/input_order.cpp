#include "toolkit/input/input_order.h"

#include <QCoreApplication>

#include "toolkit/input/blocked_window.h"
#include "toolkit/input/key_order.h"
#include "toolkit/input/opening_click.h"

namespace toolkit {

struct InputOrder::Filters {
    BlockedWindowFilter blockedWindows;
    OpeningClickFilter openingClicks;
    KeyOrderFilter keyOrder;
};

// Qt runs the filters installed last first: the key order sees each click before the
// opening click's filter may swallow it.
InputOrder::InputOrder(QCoreApplication& application) : filters_(std::make_unique<Filters>()) {
    application.installNativeEventFilter(&filters_->blockedWindows);
    application.installEventFilter(&filters_->openingClicks);
    application.installNativeEventFilter(&filters_->keyOrder);
    application.installEventFilter(&filters_->keyOrder);
}

InputOrder::~InputOrder() = default;

bool InputOrder::ClickPending() const {
    return filters_->keyOrder.ClickPending();
}

}  // namespace toolkit
