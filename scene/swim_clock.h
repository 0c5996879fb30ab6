#pragma once

#include <cstdint>
#include <functional>

namespace scene {

// Supplies periodic ticks. At most one timer runs at a time.
class TimerService {
public:
    virtual ~TimerService() = default;
    // Starts ticking every intervalMs, the first tick one full interval from now.
    // Returns false when no timer can be had.
    virtual bool Start(std::uint32_t intervalMs, std::function<void()> onTick) = 0;
    // Stops the running timer, if any.
    virtual void Stop() = 0;
};

// The swim clock: delivers OnTimer every Interval milliseconds while Enabled.
class TTimer {
public:
    explicit TTimer(TimerService& service) : service_(service) {}
    ~TTimer() {
        if (running_) service_.Stop();
    }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    // Throws EOutOfResources when the clock should run and no timer can be had;
    // Enabled has changed by then.
    void SetEnabled(bool enabled);

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t intervalMs);

    const std::function<void()>& OnTimer() const { return onTimer_; }
    void SetOnTimer(std::function<void()> handler);

    // True while a timer of the service is held for this clock.
    bool Running() const { return running_; }

private:
    void Restart();

    TimerService& service_;
    bool enabled_ = false;
    std::uint32_t interval_ = 100;
    std::function<void()> onTimer_;
    bool running_ = false;
};

}  // namespace scene
