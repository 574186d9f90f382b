#include "support/DeferredCall.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>
#include <thread>

namespace tessarel::test
{
namespace
{
using Clock = std::chrono::steady_clock;

/** Asks for the call from another thread every 5 ms for as long as given, and returns how often it came. */
int callsDuring (DeferredCall& call, const int& calls, std::chrono::milliseconds duration)
{
    const auto before = calls;
    std::atomic<bool> done { false };
    std::thread asker (
        [&]
        {
            for (const auto end = Clock::now() + duration; Clock::now() < end;)
            {
                call.request();
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }

            done = true;
        });

    std::ignore = waitUntil ([&] { return done.load(); });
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
    // Over two seconds a resting timer (10 Hz) calls at most some 20 times and one at full pace (60 Hz) some 120 times. The
    // bar lies well between the two, so that a loaded machine that slows the full pace down does not pass for a resting one.
    constexpr auto window = std::chrono::seconds (2);
    constexpr int atFullPace = 50;

    int calls = 0;
    DeferredCall call ([&] { ++calls; });

    EXPECT_GE (callsDuring (call, calls, window), atFullPace);
    std::ignore = waitUntil ([] { return false; }, 2000);

    const auto callsBefore = calls;
    const auto asked = Clock::now();
    call.request();
    ASSERT_TRUE (waitUntil ([&] { return calls > callsBefore; }, 5000));
    EXPECT_LT (Clock::now() - asked, std::chrono::milliseconds (1000));

    EXPECT_GE (callsDuring (call, calls, window), atFullPace);
}
} // namespace tessarel::test
