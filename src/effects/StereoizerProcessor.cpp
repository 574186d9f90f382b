#include "effects/StereoizerProcessor.h"

#include "dsp/UnitPhasor.h"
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

    for (size_t bin = 0; bin < bins.size(); ++bin)
    {
        if (const auto hz = float (bin) * hzPerBin; hz >= lowHz && hz <= highHz)
        {
            const auto offset = bin < phaseOffsets.size() ? phaseOffsets[bin] : 0.0f;
            const auto wobble = wobbleRadians * std::sin (wobbleStepPerBin * float (bin) + wobblePhase);
            bins[bin] *= unitPhasor (amount * (offset + wobble));
        }
    }

    wobblePhase = std::fmod (wobblePhase + wobbleStepPerHop, 2 * pi);
}
} // namespace tessarel
