#pragma once

#include <QAccessible>
#include <QObject>
#include <vector>

#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <private/qguiapplication_p.h>

// The state changes screen readers are told of, as Qt's bridge to the desktop's
// accessibility bus receives them. Qt hands events on only while an assistive tool
// is listening; the offscreen platform has none, so this one says it is listening,
// as Qt's own accessibility tests do.
//
//     StateChanges changes;
//     window_input::Click(SBtn(2));
//     EXPECT_EQ(changes.Checked(), (std::vector<QObject*>{SBtn(1), SBtn(2)}));
class StateChanges {
public:
    StateChanges() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        recorder_ = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
        wasActive_ = platform_->isActive();
        platform_->setActive(true);
    }
    ~StateChanges() {
        platform_->setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
        recorder_ = nullptr;
    }
    StateChanges(const StateChanges&) = delete;
    StateChanges& operator=(const StateChanges&) = delete;

    // The objects told that their checked state changed, in order.
    const std::vector<QObject*>& Checked() const { return checked_; }
    void Clear() { checked_.clear(); }

private:
    static void Record(QAccessibleEvent* event) {
        if (event->type() != QAccessible::StateChanged) return;
        const auto* change = static_cast<QAccessibleStateChangeEvent*>(event);
        if (change->changedStates().checked) recorder_->checked_.push_back(event->object());
    }

    static inline StateChanges* recorder_ = nullptr;
    QPlatformAccessibility* platform_;
    bool wasActive_ = false;
    QAccessible::UpdateHandler previous_ = nullptr;
    std::vector<QObject*> checked_;
};
