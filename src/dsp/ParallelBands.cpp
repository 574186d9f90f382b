#include "dsp/ParallelBands.h"

namespace tessarel
{
namespace
{
constexpr double gainGlideSeconds = 0.01;
}

void ParallelBands::prepare (double sampleRate, int blockSize)
{
    rate = sampleRate;
    inputCopy.reserve (maxBlockChannels, blockSize);

    for (auto& band : bands)
    {
        band.lowPassStates = band.highPassStates = {};
        band.gain.reset (sampleRate, gainGlideSeconds);
    }
}

void ParallelBands::setEdge (int index, double frequencyHz, double q) noexcept
{
    const auto designHz = limitDesignFrequency (frequencyHz, rate);
    bands[size_t (index)].lowPass = BiquadDesign::makeLowPass (rate, designHz, q);
    bands[size_t (index + 1)].highPass = BiquadDesign::makeHighPass (rate, designHz, q);
}

void ParallelBands::setGainDb (int index, float gainDb) noexcept
{
    if (auto& band = bands[size_t (index)]; std::exchange (band.gainDb, gainDb) != gainDb)
        band.gain.setTargetValue (juce::Decibels::decibelsToGain (gainDb));
}

void ParallelBands::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto& input = inputCopy.copyFrom (buffer);

    juce::AudioBuffer<float> sum (buffer.getArrayOfWritePointers(), std::min (buffer.getNumChannels(), 2), buffer.getNumSamples());
    sum.clear();

    for (auto& band : bands)
        if (band.gain.isSmoothing() || band.gain.getTargetValue() > 0)
            band.addTo (sum, input);
}

void ParallelBands::EQBand::addTo (juce::AudioBuffer<float>& sum, const juce::AudioBuffer<float>& input) noexcept
{
    const auto isStereo = sum.getNumChannels() > 1;
    const auto *left = input.getReadPointer (0), *right = input.getReadPointer (isStereo ? 1 : 0);
    auto* const* sums = sum.getArrayOfWritePointers();

    // A copy on the stack can stay in registers. Both channels share the loop because their work overlaps.
    auto band = *this;

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto level = band.gain.getNextValue();
        const auto filter = [&] (size_t channel, float sample)
        {
            return level
                   * float (
                       band.highPassStates[channel].process (band.highPass, band.lowPassStates[channel].process (band.lowPass, sample)));
        };

        sums[0][i] += filter (0, left[i]);

        if (isStereo)
            sums[1][i] += filter (1, right[i]);
    }

    *this = band;
}
} // namespace tessarel
