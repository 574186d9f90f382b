#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel
{
/** A level in dB as a linear gain, worked out again only when the level moves: the power costs more than the rest of a short block,
    and a level seldom moves from one block to the next. It gives exactly what juce::Decibels::decibelsToGain() gives. One thread.
*/
class HeldGain
{
public:
    float fromDb (float levelDb) noexcept
    {
        if (! juce::exactlyEqual (levelDb, heldDb))
        {
            heldDb = levelDb;
            gain = juce::Decibels::decibelsToGain (levelDb);
        }

        return gain;
    }

private:
    float heldDb = std::numeric_limits<float>::quiet_NaN(), gain = 0;
};
} // namespace tessarel
