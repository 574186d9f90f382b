#include "support/ThreadStops.h"

namespace tessarel
{
void stopThreadWithin (juce::Thread& thread, int timeoutMs)
{
    thread.signalThreadShouldExit();
    thread.notify();

    if (thread.waitForThreadToExit (timeoutMs))
        return;

    juce::Logger::writeToLog ("\"" + thread.getThreadName() + "\" did not stop within " + juce::String (timeoutMs) + " ms");
    thread.waitForThreadToExit (-1);
}
} // namespace tessarel
