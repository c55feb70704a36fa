#pragma once

#include "framework/Clock.h"

#include <memory>
#include <vector>

namespace fw::testing
{

// A clock for tests: time stands still until the test moves it, and every
// timer that falls due on the way fires, in order of its due time.
// Installs itself for its lifetime.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(TimePoint start = TimePoint(std::chrono::hours(24 * 365 * 50)));
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TimePoint Now() const override { return m_now; }
    std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;

    // Jumps to another time; running timers keep what is left of their interval.
    void SetNow(TimePoint now);
    void Advance(std::chrono::milliseconds duration);
    // Timers running now.
    int RunningTimers() const;

private:
    struct Entry
    {
        std::chrono::milliseconds interval;
        TimePoint due;
        std::function<void()> tick;
        bool stopped = false;
    };
    class ManualTimer;

    std::shared_ptr<Entry> NextDue(TimePoint limit) const;

    Clock* m_pPrevious;
    TimePoint m_now;
    std::vector<std::weak_ptr<Entry>> m_entries;
};

} // namespace fw::testing
