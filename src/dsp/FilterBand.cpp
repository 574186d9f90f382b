#include "dsp/FilterBand.h"

namespace tessarel
{
namespace
{
constexpr int glideSamples = 441;
constexpr int samplesPerGlideStep = 10;
} // namespace

void FilterBand::rebuildFilterCascades (float sampleRate, float frequencyHz, float q, float gain) noexcept
{
    if (sampleRate <= 0)
        return;

    isReady = true;

    if (frequencyHz <= 0 || q <= 0)
        return;

    const auto designHz = limitDesignFrequency (std::clamp (frequencyHz, 20.0f, 20000.0f), sampleRate);
    filter.glideTo (designBiquad (filterType, sampleRate, designHz, q, std::pow (gain, 1 / float (numStages))));
    allPass.glideTo (BiquadDesign::makeAllPass (sampleRate, designHz, q));
}

void FilterBand::Cascade::glideTo (const BiquadCoefficients& design) noexcept
{
    if (std::exchange (target, design) != design)
        samplesToGo = glideSamples;
}

// Every point on the line between two stable sections is stable too.
void FilterBand::Cascade::advance (int numSamples) noexcept
{
    const auto share = numSamples >= samplesToGo ? 1.0 : double (numSamples) / samplesToGo;
    samplesToGo = std::max (samplesToGo - numSamples, 0);

    using C = BiquadCoefficients;

    for (const auto coefficient : { &C::b0, &C::b1, &C::b2, &C::a1, &C::a2 })
        current.*coefficient = std::lerp (current.*coefficient, target.*coefficient, share);
}

void FilterBand::run (Cascade& cascade, juce::AudioBuffer<float>& buffer) const noexcept
{
    if (! isReady)
        return;

    const auto numChannels = std::min (size_t (buffer.getNumChannels()), cascade.states.size());
    const auto stagesToRun = size_t (std::clamp (numStages, 1, maxStages));
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int start = 0, end = 0; start < buffer.getNumSamples(); start = end)
    {
        end = cascade.samplesToGo > 0 ? std::min (start + samplesPerGlideStep, buffer.getNumSamples()) : buffer.getNumSamples();
        cascade.advance (end - start);
        const auto coefficients = cascade.current;

        for (int i = start; i < end; ++i)
        {
            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                double signal = channels[channel][i];

                for (size_t stage = 0; stage < stagesToRun; ++stage)
                    signal = cascade.states[channel][stage].process (coefficients, signal);

                channels[channel][i] = float (signal);
            }
        }
    }
}
} // namespace tessarel
