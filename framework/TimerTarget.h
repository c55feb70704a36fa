#pragma once

#include "framework/Clock.h"

#include <map>
#include <memory>

namespace fw
{

// Window timers: a window starts a timer by id and gets OnTimer(id) every
// interval until it kills the timer or goes away. Timers run on the current
// Clock.
class TimerTarget
{
public:
    TimerTarget() = default;
    virtual ~TimerTarget();
    TimerTarget(const TimerTarget&) = delete;
    TimerTarget& operator=(const TimerTarget&) = delete;

    // Starts the timer, or restarts it with the new interval.
    void SetTimer(int id, int intervalMs);
    // False when no such timer runs.
    bool KillTimer(int id);
    bool HasTimer(int id) const;

protected:
    // May kill timers, this one included, but must not destroy the object.
    virtual void OnTimer(int id) = 0;

private:
    std::map<int, std::unique_ptr<Clock::Timer>> m_timers;
};

} // namespace fw
