#pragma once

#include "tests/support/Audio.h"

namespace tessarel::test
{
struct Tone
{
    double frequencyHz = 1000;
    float amplitude = 0.01f;
    double sampleRate = testRate;
    int channel = 0; ///< The one measured; both are fed.
};

/** The gain, at the tone's own frequency, that a process working in place gives a steady sine after 0.3 seconds. */
double measureGain (const std::function<void (Audio&)>& process, const Tone&);

/** The same in dB, through a player at the tone's rate. */
double measureGainDb (Player&, const Tone&);
} // namespace tessarel::test
