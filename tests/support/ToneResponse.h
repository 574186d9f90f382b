#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel::test
{
/** Changes a stereo buffer in place. */
using BufferProcess = std::function<void (juce::AudioBuffer<float>&)>;

struct Tone
{
    double frequencyHz = 1000;
    double amplitude = 0.01;
    double sampleRate = 48000;
    double settleSeconds = 0.3;
    int channel = 0; ///< The one measured; both are fed.
};

/** The gain, at the tone's own frequency, that a process gives a steady sine once it has settled. */
double measureGain (const BufferProcess&, const Tone&);

inline double measureGainDb (const BufferProcess& process, const Tone& tone)
{
    return juce::Decibels::gainToDecibels (measureGain (process, tone), -200.0);
}
} // namespace tessarel::test
