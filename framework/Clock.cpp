/*
 * Gives the program its time and timers through one replaceable clock: Current returns the
 * installed one, or else the system clock, whose timers wrap QTimer.
 */
#include "framework/Clock.h"

#include <QTimer>

namespace fw
{
namespace
{

class QtTimer final : public Clock::Timer
{
public:
    QtTimer(std::chrono::milliseconds interval, std::function<void()> tick)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
        m_timer.start(interval);
    }

private:
    // Held by value, so destroying the object stops the ticks.
    QTimer m_timer;
};

class SystemClock final : public Clock
{
public:
    TimePoint Now() const override { return std::chrono::system_clock::now(); }

    std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        return std::make_unique<QtTimer>(interval, std::move(tick));
    }
};

Clock*& InstalledClock()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

Clock& Clock::Current()
{
    static SystemClock systemClock;
    Clock* clock = InstalledClock();
    return clock != nullptr ? *clock : systemClock;
}

Clock* Clock::Install(Clock* clock)
{
    Clock* previous = InstalledClock();
    // Only the pointer is kept: the caller keeps ownership and must uninstall the clock before
    // destroying it.
    InstalledClock() = clock;
    return previous;
}

} // namespace fw
