#include "core/Oversampler.h"

#include <bit>

namespace tessarel
{
namespace
{
using Oversampling = juce::dsp::Oversampling<float>;

// JUCE's settings for a single stage at its highest quality.
constexpr float upTransitionWidth = 0.05f, upStopbandDb = -90, downTransitionWidth = 0.06f, downStopbandDb = -75;

// Below this a filter's state is taken for silence, so that it never decays into denormals.
constexpr float snapLevel = 1.0e-8f;

/** Where the allpass that rounds the latency up would start to ring more than it delays. */
constexpr float shortestRoundingDelay = 0.618f;

/** With this coefficient a section gives out its input, and its state stays at zero. */
constexpr float passingCoefficient = 1;

using LaneArray = std::array<float, 4>;

/** Whether every value is +0.0f, bit for bit. A filter whose state and input are all such zeros gives out the same zeros and keeps its
    state so, since x * +0 + +0 and +0 - x * +0 are +0 for any finite coefficient x: skipping it changes no byte of the output.
*/
inline bool isPositiveZero (std::span<const float> values) noexcept
{
    // Without an early exit, so that it runs a register of samples at a time: silence is read whole anyway.
    std::uint32_t bits = 0;

    for (const auto value : values)
        bits |= std::bit_cast<std::uint32_t> (value);

    return bits == 0;
}

/** A sample of each channel of a pair, twice over; a missing second channel is silent. */
inline LaneArray pairOf (float first, const float* second, int index) noexcept
{
    const auto other = second != nullptr ? second[index] : 0.0f;
    return { first, other, first, other };
}
} // namespace

void Oversampler::Cascade::design (float transitionWidth, float stopbandDb)
{
    const auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);
    std::vector<float> sections;

    for (const auto* section : structure.directPath)
        sections.push_back (section->coefficients[0]);

    // The first section of the delayed path is the delay itself, which the interleaving of the samples makes.
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        sections.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    // JUCE splits the sections between the paths by count.
    const auto numDelayed = sections.size() / 2, numDirect = sections.size() - numDelayed;
    const auto direct = std::span (sections).first (numDirect), delayed = std::span (sections).subspan (numDirect);
    coefficients.clear();

    for (size_t stage = 0; stage < numDirect; ++stage)
    {
        const auto directAlpha = direct[stage], delayedAlpha = stage < delayed.size() ? delayed[stage] : passingCoefficient;
        alignas (16) const LaneArray lanes { directAlpha, directAlpha, delayedAlpha, delayedAlpha };
        coefficients.push_back (Lanes::fromRawArray (lanes.data()));
    }

    for (auto& state : states)
        state.resize (coefficients.size());

    reset();
}

void Oversampler::Cascade::reset() noexcept
{
    for (auto& state : states)
        std::ranges::fill (state, Lanes::expand (0));
}

void Oversampler::Cascade::snapToZero() noexcept
{
    for (auto& state : states)
    {
        for (auto& lanes : state)
        {
            alignas (16) LaneArray values;
            lanes.copyToRawArray (values.data());

            for (auto& value : values)
                value = value < -snapLevel || value > snapLevel ? value : 0.0f;

            lanes = Lanes::fromRawArray (values.data());
        }
    }
}

bool Oversampler::Cascade::isSilent (int pair) const noexcept
{
    return std::ranges::all_of (states[size_t (pair)],
                                [] (const Lanes& lanes)
                                {
                                    alignas (16) LaneArray values;
                                    lanes.copyToRawArray (values.data());
                                    return isPositiveZero (values);
                                });
}

Oversampler::Lanes Oversampler::Cascade::run (Lanes input, int pair) noexcept
{
    auto& state = states[size_t (pair)];

    for (size_t stage = 0; stage < coefficients.size(); ++stage)
    {
        const auto alpha = coefficients[stage];
        const auto output = alpha * input + state[stage];
        state[stage] = input - alpha * output;
        input = output;
    }

    return input;
}

//==============================================================================
void Oversampler::prepare (int maxHostSamples)
{
    if (up.coefficients.empty())
    {
        up.design (upTransitionWidth, upStopbandDb);
        down.design (downTransitionWidth, downStopbandDb);

        // The filters' own latency, and how far the allpass takes it on to the next whole sample.
        const auto filterLatency = Oversampling (1, 1, Oversampling::filterHalfBandPolyphaseIIR, true, false).getLatencyInSamples();
        auto roundingDelay = 1 - (filterLatency - std::floor (filterLatency));

        if (juce::approximatelyEqual (roundingDelay, 1.0f))
            roundingDelay = 0;
        else if (roundingDelay < shortestRoundingDelay)
            roundingDelay += 1;

        roundsLatency = roundingDelay > 0;
        rounding.fill ({ .alpha = (1 - roundingDelay) / (1 + roundingDelay) });
        latencySamples = juce::roundToInt (filterLatency + roundingDelay);
    }

    upsampled.setSize (maxBlockChannels, factor * std::max (1, maxHostSamples));
    upsampled.clear();
    up.reset();
    down.reset();
    delayedDown.fill (0);

    for (auto& channel : rounding)
        channel.lastInput = channel.lastOutput = 0;
}

juce::AudioBuffer<float>& Oversampler::processUp (const juce::AudioBuffer<float>& hostBlock) noexcept
{
    const auto numChannels = std::min (hostBlock.getNumChannels(), maxBlockChannels);
    jassert (factor * hostBlock.getNumSamples() <= upsampled.getNumSamples());

    for (int pair = 0; 2 * pair < numChannels; ++pair)
        upsamplePair (hostBlock.getArrayOfReadPointers(), numChannels, pair, hostBlock.getNumSamples());

    up.snapToZero();
    upsampledView.setDataToReferTo (upsampled.getArrayOfWritePointers(), numChannels, factor * hostBlock.getNumSamples());
    return upsampledView;
}

void Oversampler::processDown (juce::AudioBuffer<float>& hostBlock) noexcept
{
    const auto numChannels = std::min (hostBlock.getNumChannels(), maxBlockChannels);

    for (int pair = 0; 2 * pair < numChannels; ++pair)
        downsamplePair (hostBlock.getArrayOfWritePointers(), numChannels, pair, hostBlock.getNumSamples());

    down.snapToZero();
}

void Oversampler::upsamplePair (const float* const* input, int numChannels, int pair, int numSamples) noexcept
{
    const auto first = 2 * pair, second = first + 1;
    const auto* secondInput = second < numChannels ? input[second] : nullptr;
    auto* firstOutput = upsampled.getWritePointer (first);
    auto* secondOutput = upsampled.getWritePointer (second);
    const auto numInput = size_t (numSamples);

    if (up.isSilent (pair) && isPositiveZero ({ input[first], numInput })
        && (secondInput == nullptr || isPositiveZero ({ secondInput, numInput })))
    {
        std::fill_n (firstOutput, factor * numSamples, 0.0f);
        std::fill_n (secondOutput, factor * numSamples, 0.0f);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        alignas (16) auto lanes = pairOf (input[first][i], secondInput, i);
        up.run (Lanes::fromRawArray (lanes.data()), pair).copyToRawArray (lanes.data());

        firstOutput[factor * i] = lanes[0];
        secondOutput[factor * i] = lanes[1];
        firstOutput[factor * i + 1] = lanes[2];
        secondOutput[factor * i + 1] = lanes[3];
    }
}

void Oversampler::downsamplePair (float* const* output, int numChannels, int pair, int numSamples) noexcept
{
    const auto first = 2 * pair, second = first + 1;
    const auto hasSecond = second < numChannels;
    const auto* firstInput = upsampled.getReadPointer (first);
    const auto* secondInput = upsampled.getReadPointer (second);

    if (isSilentDown (pair, numSamples))
    {
        std::fill_n (output[first], numSamples, 0.0f);

        if (hasSecond)
            std::fill_n (output[second], numSamples, 0.0f);

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        alignas (16)
            LaneArray lanes { firstInput[factor * i], secondInput[factor * i], firstInput[factor * i + 1], secondInput[factor * i + 1] };
        down.run (Lanes::fromRawArray (lanes.data()), pair).copyToRawArray (lanes.data());

        for (int side = 0; side < 2 && (side == 0 || hasSecond); ++side)
        {
            const auto channel = size_t (first + side);
            auto sample = (delayedDown[channel] + lanes[size_t (side)]) * 0.5f;
            delayedDown[channel] = lanes[size_t (side) + 2];
            output[channel][i] = roundsLatency ? rounding[channel].process (sample) : sample;
        }
    }
}

bool Oversampler::isSilentDown (int pair, int numSamples) const noexcept
{
    const auto first = size_t (2 * pair), second = first + 1;
    const auto numUpsampled = size_t (factor * numSamples);
    const auto roundingIsSilent = [this] (size_t channel) {
        return isPositiveZero (std::array { rounding[channel].lastInput, rounding[channel].lastOutput });
    };

    return down.isSilent (pair) && isPositiveZero (std::array { delayedDown[first], delayedDown[second] })
           && (! roundsLatency || (roundingIsSilent (first) && roundingIsSilent (second)))
           && isPositiveZero ({ upsampled.getReadPointer (int (first)), numUpsampled })
           && isPositiveZero ({ upsampled.getReadPointer (int (second)), numUpsampled });
}
} // namespace tessarel
