#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel
{
/** Where the music is at the start of a block. The audio thread fills it from the play head. */
struct ModTransport
{
    double beatsPerMinute = 120;
    double beatsPerMeasure = 4; ///< A beat is a quarter note.
    double positionBeats = 0;
    bool isPlaying = false;

    double getMeasureSeconds() const noexcept { return beatsPerMeasure * 60 / beatsPerMinute; }
    double getPositionSeconds() const noexcept { return positionBeats * 60 / beatsPerMinute; }
};

/** All that a modulator knows of one block. The processor hands it in. */
struct ModContext
{
    double sampleRate;
    const juce::AudioBuffer<float>& input;
    const juce::MidiBuffer& midi;
    ModTransport transport {};

    /** Worked out once for all the modulators of a block, each of which asks for it more than once. */
    const double blockSeconds = input.getNumSamples() / sampleRate;

    double getBlockSeconds() const noexcept { return blockSeconds; }
};
} // namespace tessarel
