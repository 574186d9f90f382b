#pragma once

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{

/** Hides the jump of a read position by letting the old playback fade out underneath the new.

    Just before the jump the owner calls addFade(), which renders that tail; processFades() then adds it to the
    output. Tails that overlap add up. Audio thread, apart from setFadeLength(), which allocates.
*/
class SkipFader
{
public:
    SkipFader() { setFadeLength (2000); }

    /** Drops the tails still waiting. */
    void setFadeLength (int numSamples);

    /** Renders the first two channels of the source from a position on, falling from gain to 0. The tail ends
        with the source; one that would be very short, silent or standing still is left out.
    */
    void addFade (double readPosition, const juce::AudioBuffer<float>& source, float gain, float rate) noexcept;

    /** Adds the next samples of the tails to the first two channels, and forgets them. */
    void processFades (juce::dsp::AudioBlock<float>) noexcept;

private:
    // A ring of one fade's length is enough: every tail starts at fadePosition.
    juce::AudioBuffer<float> fadeBuffer;
    int fadePosition = 0, numPending = 0;
};

} // namespace tessarel
