#pragma once

#include <juce_core/juce_core.h>

#include <deque>

namespace tessarel
{
/** Runs jobs one after another, in the order given, on a thread that starts with the first. Any thread but the audio thread may add one.

    The destructor drops the jobs that are waiting and waits for the one that runs, so a long job watches
    juce::Thread::currentThreadShouldExit(). Declare it after what its jobs use.
*/
class JobThread final : private juce::Thread
{
public:
    explicit JobThread (const juce::String& name) : Thread (name) {}
    ~JobThread() override;

    void add (std::function<void()> job);

    /** True until the last job has returned. */
    bool isBusy() const noexcept { return numUnfinished > 0; }

private:
    void run() override;
    std::function<void()> takeJob();

    std::mutex queueLock;
    std::deque<std::function<void()>> queue;
    std::atomic<int> numUnfinished { 0 };
};
} // namespace tessarel
