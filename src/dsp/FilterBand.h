#pragma once

#include "dsp/Biquad.h"
#include "dsp/filters/FilterTypes.h"

namespace tessarel
{
/** A stereo cascade of identical second-order sections whose coefficients glide to each new design in 441 samples.

    It passes audio through until its first design, which glides up from silence. For one thread at a time; nothing allocates.
*/
class FilterBand
{
public:
    static constexpr int maxStages = 8;

    /** Read by the next rebuild. The three-way types have no design. */
    FilterType filterType = FilterType::peak;
    int numStages = 1;

    /** The gain is that of the whole cascade, and counts for shelves and peaks. A rate, frequency or Q of 0 designs nothing. */
    void rebuildFilterCascades (float sampleRate, float frequencyHz, float q, float gain) noexcept;

    /** Filters the first two channels in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept { run (filter, buffer); }

    /** The same through all-passes of the same frequency and Q, to keep a parallel path in phase. */
    void process_phaseOnly (juce::AudioBuffer<float>& buffer) noexcept { run (allPass, buffer); }

private:
    struct Cascade
    {
        void glideTo (const BiquadCoefficients&) noexcept;
        void advance (int numSamples) noexcept;

        BiquadCoefficients current { { 0, 0, 0, 1, 0, 0 } }, target = current;
        int samplesToGo = 0;
        std::array<std::array<BiquadState, maxStages>, 2> states;
    };

    void run (Cascade&, juce::AudioBuffer<float>&) const noexcept;

    bool isReady = false;
    Cascade filter, allPass;
};
} // namespace tessarel
