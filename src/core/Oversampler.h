#pragma once

#include "core/Blocks.h"

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{
/** The master's two-times oversampling: the polyphase half-band IIR filters that JUCE designs at its highest quality, and a
    first-order allpass after the way down that makes the latency a whole number of samples.

    It gives the same samples as juce::dsp::Oversampling made with those settings, one to a channel, but runs all the channels of
    a block at once, one to a lane of a SIMD register. A pair of channels that is silent, with filters that have come to rest, is
    passed through as zeros without running them, which gives the same bytes. Audio thread, apart from prepare().
*/
class Oversampler
{
public:
    static constexpr int factor = 2;

    /** Reserves for pieces of up to `maxHostSamples`, and silences the filters. */
    void prepare (int maxHostSamples);

    /** In samples at the host's rate. */
    int getLatencySamples() const noexcept { return latencySamples; }

    /** Up to maxBlockChannels channels. The result, twice as long, is good until the next call. */
    juce::AudioBuffer<float>& processUp (const juce::AudioBuffer<float>& hostBlock) noexcept;

    /** Writes what processUp() gave, as it is now, back into a block of the host's length. */
    void processDown (juce::AudioBuffer<float>& hostBlock) noexcept;

private:
    using Lanes = juce::dsp::SIMDRegister<float>;
    static_assert (Lanes::size() == 4);
    static constexpr int numPairs = maxBlockChannels / 2;

    /** The allpass sections of one filter, run on a pair of channels: the lanes hold the direct path of both, then the delayed
        path of both. The shorter path is made up with sections that pass their input unchanged.
    */
    struct Cascade
    {
        void design (float transitionWidth, float stopbandDb);
        void reset() noexcept;
        void snapToZero() noexcept;
        bool isSilent (int pair) const noexcept;
        Lanes run (Lanes input, int pair) noexcept;

        std::vector<Lanes> coefficients;
        std::array<std::vector<Lanes>, numPairs> states;
    };

    /** The allpass that delays the way down by the fraction of a sample that makes its latency whole. */
    struct Rounding
    {
        float process (float input) noexcept
        {
            const auto output = lastInput + alpha * (input - lastOutput);
            lastInput = input;
            return lastOutput = output;
        }

        float alpha = 0, lastInput = 0, lastOutput = 0;
    };

    void upsamplePair (const float* const* input, int numChannels, int pair, int numSamples) noexcept;
    void downsamplePair (float* const* output, int numChannels, int pair, int numSamples) noexcept;

    /** Whether the way down of a pair, its state and what the high rate gave it are all silence that it would keep as it is. */
    bool isSilentDown (int pair, int numSamples) const noexcept;

    Cascade up, down;
    std::array<float, maxBlockChannels> delayedDown {};
    std::array<Rounding, maxBlockChannels> rounding;
    bool roundsLatency = false;

    int latencySamples = 0;
    juce::AudioBuffer<float> upsampled, upsampledView;
};
} // namespace tessarel
