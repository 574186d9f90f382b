#include "support/ThreadStops.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>
#include <thread>

namespace tessarel::test
{
namespace
{
/** Writes down what is logged while it lives. */
struct LogLines final : juce::Logger
{
    LogLines() { setCurrentLogger (this); }
    ~LogLines() override { setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        const std::scoped_lock lock (mutex);
        lines.add (message);
    }

    juce::StringArray read()
    {
        const std::scoped_lock lock (mutex);
        return lines;
    }

    juce::Logger* const previous = getCurrentLogger();
    std::mutex mutex;
    juce::StringArray lines;
};

struct Worker final : juce::Thread
{
    explicit Worker (std::function<void (Worker&)> work) : Thread ("Worker"), toDo (std::move (work)) { startThread(); }

    void run() override { toDo (*this); }

    const std::function<void (Worker&)> toDo;
};
} // namespace

TEST (ThreadStops, WakeAWorkerThatRestsOnItsEventAndWaitForOneThatOverrunsAfterSayingSo)
{
    LogLines log;

    {
        // As the spectrum view's thread does while nobody paints it.
        Worker resting ([] (Worker& self) { self.wait (-1); });
        std::atomic<bool> isStopped { false };
        std::jthread stopping ([&] { stopThreadWithin (resting, 2000), isStopped = true; });

        const auto wasWoken = waitUntil ([&] { return isStopped.load(); }, 1000);
        EXPECT_TRUE (wasWoken);

        if (! wasWoken)
            resting.notify();
    }

    EXPECT_TRUE (log.read().isEmpty());

    Worker slow ([] (Worker&) { juce::Thread::sleep (300); });
    stopThreadWithin (slow, 50);
    EXPECT_FALSE (slow.isThreadRunning());
    EXPECT_EQ (log.read(), juce::StringArray ("\"Worker\" did not stop within 50 ms"));
}
} // namespace tessarel::test
