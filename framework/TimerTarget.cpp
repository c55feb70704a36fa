/*
 * Holds one owned clock timer per id, so erasing an entry destroys its timer.
 */
#include "framework/TimerTarget.h"

namespace fw
{

TimerTarget::~TimerTarget() = default;

void TimerTarget::SetTimer(int id, int intervalMs)
{
    // Assigning over an existing entry destroys the timer it held.
    m_timers[id] = Clock::Current().StartTimer(std::chrono::milliseconds(intervalMs), [this, id] { OnTimer(id); });
}

bool TimerTarget::KillTimer(int id)
{
    return m_timers.erase(id) > 0;
}

bool TimerTarget::HasTimer(int id) const
{
    return m_timers.contains(id);
}

} // namespace fw
