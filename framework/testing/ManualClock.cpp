/*
 * Replaces the installed clock with one that moves on request and runs timer ticks inside Advance,
 * on the caller's stack. The timer handle given to the caller owns the Entry, while the clock
 * keeps weak pointers, so dropping the handle ends the timer.
 */
#include "framework/testing/ManualClock.h"

#include <algorithm>

namespace fw::testing
{

class ManualClock::ManualTimer final : public Clock::Timer
{
public:
    explicit ManualTimer(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    // Advance still holds the entry while its tick runs, so expiry alone would let RunningTimers
    // count a timer that has just been dropped.
    ~ManualTimer() override { m_entry->stopped = true; }

private:
    std::shared_ptr<Entry> m_entry;
};

ManualClock::ManualClock(TimePoint start) : m_pPrevious(Clock::Install(this)), m_now(start)
{
}

ManualClock::~ManualClock()
{
    // Nested clocks must go in reverse order of creation, or the wrong one is put back.
    Clock::Install(m_pPrevious);
}

std::unique_ptr<Clock::Timer> ManualClock::StartTimer(std::chrono::milliseconds interval, std::function<void()> tick)
{
    std::erase_if(m_entries, [](const std::weak_ptr<Entry>& weak) { return weak.expired(); });
    auto entry = std::make_shared<Entry>(Entry{interval, m_now + interval, std::move(tick)});
    m_entries.push_back(entry);
    return std::make_unique<ManualTimer>(std::move(entry));
}

void ManualClock::SetNow(TimePoint now)
{
    // Due times move along with the clock and no tick runs: at 100 with a timer due at 130, a jump
    // to 500 makes it due at 530.
    const auto jump = now - m_now;
    for (const auto& weak : m_entries)
    {
        if (auto entry = weak.lock())
            entry->due += jump;
    }
    m_now = now;
}

void ManualClock::Advance(std::chrono::milliseconds duration)
{
    const TimePoint end = m_now + duration;
    // A tick may start or stop timers, so the next one due is looked up afresh each time.
    while (std::shared_ptr<Entry> entry = NextDue(end))
    {
        m_now = entry->due;
        // Counted from the due time, not from the end: with a 40 ms interval, advancing 100 ms
        // from 0 ticks at 40 and 80 and leaves 120 as the next.
        entry->due += entry->interval;
        auto tick = entry->tick; // the tick may stop its own timer
        tick();
    }
    m_now = end;
}

int ManualClock::RunningTimers() const
{
    return static_cast<int>(std::ranges::count_if(m_entries, [](const std::weak_ptr<Entry>& weak) {
        auto entry = weak.lock();
        return entry && !entry->stopped;
    }));
}

std::shared_ptr<ManualClock::Entry> ManualClock::NextDue(TimePoint limit) const
{
    std::shared_ptr<Entry> next;
    for (const auto& weak : m_entries)
    {
        auto entry = weak.lock();
        // The strict comparison lets the timer started first win when due times are equal.
        if (entry && !entry->stopped && entry->due <= limit && (!next || entry->due < next->due))
            next = entry;
    }
    return next;
}

} // namespace fw::testing
