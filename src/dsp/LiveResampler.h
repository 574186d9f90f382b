#pragma once

#include "dsp/Biquad.h"

#include <span>

namespace tessarel
{

/** Reads up to two channels at a speed that may change with every sample, interpolating linearly.

    The caller keeps the read position. Audio thread; nothing allocates after construction.
*/
class LiveResampler
{
public:
    LiveResampler() { jumpPositions.ensureStorageAllocated (maxJumpsPerCall); }

    /** Reads a delay ring into the start of the output, moving on by one increment per sample.

        An increment beyond 64 is a jump: it is listed in jumpPositions and mutes the output, which comes back over
        1000 samples, as it does after construction. A position outside the ring leaves its output sample as it was.
    */
    void resampleFromCircularBuffer (const juce::AudioBuffer<float>& ring, juce::AudioBuffer<float>& output, const float* increments,
                                     double startPosition, int numSamples) noexcept;

    /** Plays a buffer at one speed per sample, through a gentle low-pass that follows the speed, and ADDS the result
        to the output. Nothing is read outside the source. Returns the position after the last speed.
    */
    double resample_Using_Freq_Array (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& output,
                                      std::span<const float> speeds, double startPosition) noexcept;

    /** Returns the speed player to its first state. Its filter is tuned relative to the sample rate, and needs no more. */
    void prepareToPlay() noexcept;

    /** The output indices, ascending, of the jumps that the last read of a ring met. */
    juce::Array<int> jumpPositions;

    /** Where the output level stands after the last read of a ring: 0 at a jump, rising by 0.001 a sample to 1. */
    float getReadGain() const noexcept { return jumpGain; }

    /** The read gain that a sample of a ring would have after the last one, whose gain was `gain`, if its increment is this. */
    static float advanceReadGain (float gain, float increment) noexcept;

private:
    static constexpr int maxJumpsPerCall = 1024;

    struct Channel
    {
        void push (float sample) noexcept { previous = std::exchange (current, sample); }

        float previous = 0, current = 0;
        BiquadState antiAliasFilter;
    };

    void refreshCoefficients (float ratio) noexcept;
    void resetFilters() noexcept { channels = {}; }
    bool isReadingFast() const noexcept { return currentRatio > 1.0001f; }

    int feed (const juce::AudioBuffer<float>& source, int numChannels, int first, int last, int direction) noexcept;
    float filterOutput (Channel&, float sample) noexcept;

    float jumpGain = 0;
    float currentRatio = 1;
    BiquadCoefficients antiAliasDesign;
    std::array<Channel, 2> channels;
};

} // namespace tessarel
