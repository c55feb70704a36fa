// Window timers on a clock that the test moves.
#include "framework/TimerTarget.h"
#include "framework/testing/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{

class Ticker final : public fw::TimerTarget
{
public:
    std::vector<std::pair<int, long long>> ticks; // id, milliseconds since start
    // Has to be set before the first tick, since OnTimer reads the time through it.
    fw::testing::ManualClock* clock = nullptr;
    fw::Clock::TimePoint start;
    // 0 means that no timer is killed; the ids used here start at 1.
    int killOnTick = 0;

protected:
    void OnTimer(int id) override
    {
        // Records the time seen during the tick, so Advance must stop the clock at each due time
        // and not jump straight to its end.
        ticks.emplace_back(id, std::chrono::duration_cast<std::chrono::milliseconds>(clock->Now() - start).count());
        if (id == killOnTick)
            KillTimer(id);
    }
};

} // namespace

TEST(WindowTimers, FireEveryIntervalInDueOrderUntilKilled)
{
    fw::testing::ManualClock clock;
    Ticker ticker;
    ticker.clock = &clock;
    ticker.start = clock.Now();
    ticker.SetTimer(1, 2000);
    ticker.SetTimer(4096, 1000);
    clock.Advance(999ms);
    EXPECT_TRUE(ticker.ticks.empty());
    // Brings the clock to 4000. Both timers are due at 2000 and at 4000, and each time timer 1
    // comes first.
    clock.Advance(3001ms);
    EXPECT_EQ(ticker.ticks, (std::vector<std::pair<int, long long>>{{4096, 1000}, {1, 2000}, {4096, 2000},
                                                                     {4096, 3000}, {1, 4000}, {4096, 4000}}));
    EXPECT_TRUE(ticker.KillTimer(4096));
    // The second kill finds no such timer and says so.
    EXPECT_FALSE(ticker.KillTimer(4096));
    ticker.ticks.clear();
    clock.Advance(2000ms);
    EXPECT_EQ(ticker.ticks, (std::vector<std::pair<int, long long>>{{1, 6000}}));
}

TEST(WindowTimers, ATimerKilledInItsOwnTickAndTimersOfADeadWindowStop)
{
    // Declared outside the block so that the clock outlives the ticker and can be asked about its
    // timers afterwards.
    fw::testing::ManualClock clock;
    {
        Ticker ticker;
        ticker.clock = &clock;
        ticker.start = clock.Now();
        ticker.killOnTick = 1;
        ticker.SetTimer(1, 2000);
        ticker.SetTimer(2, 500);
        // Timer 1 would be due at 2000 and 4000, but kills itself in the first tick. Timer 2 keeps
        // running, hence the count of 1 below.
        clock.Advance(5000ms);
        EXPECT_EQ(std::ranges::count(ticker.ticks, 1, &std::pair<int, long long>::first), 1);
        EXPECT_FALSE(ticker.HasTimer(1));
        EXPECT_EQ(clock.RunningTimers(), 1);
    }
    EXPECT_EQ(clock.RunningTimers(), 0);
    clock.Advance(5000ms); // nothing left to call
}
