#pragma once

#include "mods/ModContext.h"

namespace tessarel
{
/** The RMS of a processor's main input over the last 20 ms, whatever the block length. It needs no preparing. Audio thread. */
class InputLevel
{
public:
    static constexpr double tickSeconds = 0.001;

    /** Calls `onTick (float level)` each time a tick's worth of samples has come in. */
    template <typename OnTick>
    void process (const ModContext& context, OnTick&& onTick)
    {
        const auto numChannels = std::min (2, context.input.getNumChannels());
        const auto samplesPerTick = context.sampleRate * tickSeconds;

        for (int i = 0; i < context.input.getNumSamples(); ++i)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                sumOfSquares += juce::square (context.input.getSample (channel, i));

            numSquares += numChannels;

            if (++samplesIntoTick >= samplesPerTick)
            {
                samplesIntoTick = std::fmod (samplesIntoTick, samplesPerTick);
                onTick (finishTick());
            }
        }
    }

private:
    float finishTick() noexcept
    {
        const auto meanSquare = sumOfSquares / (float) std::max (1, numSquares);
        window[next] = std::isfinite (meanSquare) ? meanSquare : 0.0f;
        next = (next + 1) % window.size();
        sumOfSquares = 0;
        numSquares = 0;

        return std::sqrt (std::accumulate (window.begin(), window.end(), 0.0f) / (float) window.size());
    }

    std::array<float, 20> window {};
    size_t next = 0;
    double samplesIntoTick = 0;
    float sumOfSquares = 0;
    int numSquares = 0;
};
} // namespace tessarel
