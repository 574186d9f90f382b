#include "support/CoarseClock.h"

#include <ctime>

namespace tessarel
{
juce::uint32 getCoarseMillisecondCounter() noexcept
{
#if JUCE_LINUX
    // The fine counter's own clock, as of the last tick.
    timespec now {};

    if (clock_gettime (CLOCK_MONOTONIC_COARSE, &now) == 0)
        return juce::uint32 ((juce::uint64) now.tv_sec * 1000 + (juce::uint64) now.tv_nsec / 1'000'000);
#endif

    return juce::Time::getMillisecondCounter();
}
} // namespace tessarel
