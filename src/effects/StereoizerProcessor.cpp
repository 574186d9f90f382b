#include "effects/StereoizerProcessor.h"

#include "dsp/VectorTrig.h"
#include "support/MelScale.h"

namespace tessarel
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr int minFrameSize = 512;
constexpr float wobbleRadians = 0.15f, wobbleStepPerBin = 0.02f, wobbleStepPerHop = 0.002f;

// In knob travel. The slack keeps rounding from passing a push back and forth.
constexpr float narrowestBand = 0.1f, bandSlack = 0.001f;
} // namespace

StereoizerProcessor::StereoizerProcessor() : InternalPlugin (type)
{
    juce::Random random;
    std::ranges::generate (phaseOffsets, [&] { return std::lerp (-pi, pi, random.nextFloat()); });

    addLink (mixParam).setDefaultValue (1, true);
    addParam ({ .name = "Width", .initial = 0.5, .reset = 0.5 });
    addParam ({ .name = "Min Freq", .range = AudioSpectrumMel, .units = "Hz", .initial = 20, .reset = 200, .meta = true });
    addParam ({ .name = "Max Freq", .range = AudioSpectrumMel, .units = "Hz", .initial = 20000, .reset = 8000, .meta = true });
    initParams();
}

void StereoizerProcessor::parameterValueChanged (int index, float)
{
    if ((index != minFreq && index != maxFreq) || isLoading())
        return;

    // Without modulation, which must not overwrite a setting.
    const auto positionOf = [this] (Param edge)
    { return AudioSpectrumMel.convertTo0to1 (std::clamp (param (edge).getUnmodulatedValue(), 20.0f, 20000.0f)); };
    const auto low = positionOf (minFreq), high = positionOf (maxFreq);

    if (high - low > narrowestBand - bandSlack)
        return;

    if (index == maxFreq)
        param (minFreq).setParamValue (AudioSpectrumMel.convertFrom0to1 (std::max (high - narrowestBand, 0.0f)));
    else
        param (maxFreq).setParamValue (AudioSpectrumMel.convertFrom0to1 (std::min (low + narrowestBand, 1.0f)));
}

void StereoizerProcessor::prepareToPlay_internal (double, int blockSize)
{
    transform.prepare (blockSize, minFrameSize);

    for (auto* scratch : { &angles, &turnSines, &turnCosines })
        scratch->resize (size_t (transform.getFrameSize() / 2));
}

void StereoizerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabledParam.getParamValue() == 0)
        return;

    phaseStereoize (buffer);
    feedStereoScope (buffer);
}

void StereoizerProcessor::phaseStereoize (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() > 1)
    {
        buffer.addFrom (0, 0, buffer, 1, 0, buffer.getNumSamples());
        buffer.applyGain (0, 0, buffer.getNumSamples(), 0.5f);
    }

    transform.process (buffer,
                       [this]
                       {
                           const auto bins = transform.analyse (0);
                           transform.keepForFirst();
                           scatterPhases (bins);
                           transform.synthesiseBoth();
                       });
}

void StereoizerProcessor::scatterPhases (Spectrum bins) noexcept
{
    const auto amount = value (width), lowHz = value (minFreq), highHz = value (maxFreq);
    const auto hzPerBin = float (getProcessingRate() / transform.getFrameSize());
    const auto hzOf = [hzPerBin] (size_t bin) { return float (bin) * hzPerBin; };

    // The bins from lowHz to highHz, both included, which rise with the bin and so lie side by side.
    auto first = size_t (0);

    while (first < bins.size() && ! (hzOf (first) >= lowHz))
        ++first;

    auto end = first;

    while (end < bins.size() && hzOf (end) <= highHz)
        ++end;

    // The turns of all the band's bins at once: the wobbles' sines, then the turns' sines and cosines.
    const auto count = std::min (end - first, angles.size());
    const auto turns = std::span (angles).first (count);

    for (size_t i = 0; i < count; ++i)
        turns[i] = wobbleStepPerBin * float (first + i) + wobblePhase;

    const auto wobbles = std::span (turnSines).first (count);
    sines (turns, wobbles);

    for (size_t i = 0; i < count; ++i)
    {
        const auto bin = first + i;
        turns[i] = amount * ((bin < phaseOffsets.size() ? phaseOffsets[bin] : 0.0f) + wobbleRadians * wobbles[i]);
    }

    sinesAndCosines (turns, std::span (turnSines).first (count), std::span (turnCosines).first (count));

    for (size_t i = 0; i < count; ++i)
    {
        auto& value = bins[first + i];
        const auto re = value.real(), im = value.imag();
        value = { re * turnCosines[i] - im * turnSines[i], re * turnSines[i] + im * turnCosines[i] };
    }

    wobblePhase = std::fmod (wobblePhase + wobbleStepPerHop, 2 * pi);
}
} // namespace tessarel
