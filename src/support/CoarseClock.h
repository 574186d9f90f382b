#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
/** The count of juce::Time::getMillisecondCounter(), from a clock that may lag it by a few milliseconds: fine enough to tell that
    blocks have stopped coming. Where the system has such a clock, reading it costs a fraction of reading the fine one, which an
    audio thread that reads it every block notices. Any thread.
*/
juce::uint32 getCoarseMillisecondCounter() noexcept;
} // namespace tessarel
