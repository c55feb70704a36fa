#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace fw
{

// The time of day and the timers of windows. The program runs on the system
// clock and Qt's timers; tests install a clock they move by hand, so that
// a two-second wait or a midnight passes without waiting.
class Clock
{
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // A running timer; it stops when the object goes away.
    class Timer
    {
    public:
        virtual ~Timer() = default;
    };

    virtual ~Clock() = default;

    virtual TimePoint Now() const = 0;
    // Calls `tick` every interval until the returned timer is destroyed.
    virtual std::unique_ptr<Timer> StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;

    // The installed clock, or the system clock when none is installed.
    static Clock& Current();
    // Installs a clock (nullptr: the system clock) and returns the one it replaces.
    static Clock* Install(Clock* clock);
};

} // namespace fw
