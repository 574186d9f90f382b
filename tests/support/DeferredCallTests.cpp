#include "support/DeferredCall.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>
#include <thread>

namespace tessarel::test
{
namespace
{
constexpr auto displayHz = 60, waitDeadlineMs = 120'000;

/** Ticks at the pace that the call keeps while it is asked for often. Seconds would be no measure of that pace: a machine loaded
    far past its cores holds the process up for longer than a tick, and a tick that is late comes once, not once for each that
    it missed. Both timers are held up alike, so their counts can be compared.
*/
struct PaceTimer final : private juce::Timer
{
    PaceTimer() { startTimerHz (displayHz); }
    ~PaceTimer() override { stopTimer(); }

    /** Turns the message loop until it has ticked so many more times. */
    void waitForTicks (int numTicks)
    {
        const auto until = ticks + numTicks;
        EXPECT_TRUE (waitUntil ([&] { return ticks >= until; }, waitDeadlineMs))
            << "timed out: in " << waitDeadlineMs / 1000 << " s the timer ticked " << ticks - (until - numTicks) << " of " << numTicks
            << " times";
    }

    int ticks = 0;

private:
    void timerCallback() override { ++ticks; }
};

/** Asks for the call from another thread every 5 ms until the pace timer has ticked so many times, and returns how often the
    call came meanwhile.
*/
int callsOverTicks (DeferredCall& call, const int& calls, PaceTimer& pace, int numTicks)
{
    const auto before = calls;
    std::atomic<bool> done { false };
    std::thread asker (
        [&]
        {
            while (! done)
            {
                call.request();
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });

    pace.waitForTicks (numTicks);
    done = true;
    asker.join();
    return calls - before;
}
} // namespace

TEST (DeferredCall, CallsOnTheMessageThreadOnceForAllRequestsSoFar)
{
    int calls = 0;
    DeferredCall call (
        [&]
        {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            ++calls;
        });

    std::thread (
        [&]
        {
            for (int i = 0; i < 100; ++i)
                call.request();
        })
        .join();
    ASSERT_TRUE (waitUntil ([&] { return calls > 0; }, 5000));
    std::ignore = waitUntil ([] { return false; }, 100);
    EXPECT_EQ (calls, 1);
}

// After a quiet second its timer rests; the first request must wake it, and it must keep pace again while requests come often.
TEST (DeferredCall, KeepsPaceAgainOnceAskedAfterAQuietSecond)
{
    // Over a second of ticks at the display's pace, one that keeps that pace calls some 60 times and a resting one (10 Hz) some
    // 10 times. The bar lies well between the two.
    constexpr auto measuredTicks = displayHz, atFullPace = measuredTicks / 2;

    PaceTimer pace;
    int calls = 0;
    DeferredCall call ([&] { ++calls; });

    EXPECT_GE (callsOverTicks (call, calls, pace, measuredTicks), atFullPace);

    // Half as long again as it takes to rest.
    pace.waitForTicks (displayHz * 3 / 2);

    const auto callsBefore = calls;
    const auto askedAtTick = pace.ticks;
    call.request();
    ASSERT_TRUE (waitUntil ([&] { return calls > callsBefore; }, waitDeadlineMs))
        << "timed out: no call in " << waitDeadlineMs / 1000 << " s";
    EXPECT_LE (pace.ticks - askedAtTick, displayHz) << "the first request waited a second or more";

    EXPECT_GE (callsOverTicks (call, calls, pace, measuredTicks), atFullPace);
}
} // namespace tessarel::test
