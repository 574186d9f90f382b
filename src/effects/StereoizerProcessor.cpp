#include "effects/StereoizerProcessor.h"

#include "dsp/VectorTrig.h"
#include "support/MelScale.h"

#include <ranges>

namespace tessarel
{
namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr int minFrameSize = 512;
constexpr float wobbleRadians = 0.15f, wobbleStepPerBin = 0.02f, wobbleStepPerHop = 0.002f;

// In knob travel. The slack keeps rounding from passing a push back and forth.
constexpr float narrowestBand = 0.1f, bandSlack = 0.001f;

/** Turns each bin by its own angle, given by its sine and its cosine: the product of the two as complex numbers, without the
    checks for infinities that std::complex makes. As pairs of floats, which std::complex is laid out as, so that it runs in lanes.
*/
void rotate (Spectrum bins, const float* __restrict sines, const float* __restrict cosines) noexcept
{
    auto* __restrict const pairs = reinterpret_cast<float*> (bins.data());

    for (size_t i = 0; i < bins.size(); ++i)
    {
        const auto re = pairs[2 * i], im = pairs[2 * i + 1];
        pairs[2 * i] = re * cosines[i] - im * sines[i];
        pairs[2 * i + 1] = re * sines[i] + im * cosines[i];
    }
}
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

    // The bins from lowHz to highHz, both included, which rise with the bin and so lie side by side. Found by halving, since
    // each test holds for a run of bins from the lowest on.
    const auto binsWhere = [&bins] (size_t from, auto&& holds)
    {
        const auto candidates = std::views::iota (from, bins.size());
        return from + size_t (std::ranges::partition_point (candidates, holds) - candidates.begin());
    };
    const auto first = binsWhere (size_t (0), [&] (size_t bin) { return ! (hzOf (bin) >= lowHz); });
    const auto end = binsWhere (first, [&] (size_t bin) { return hzOf (bin) <= highHz; });

    // The turns of all the band's bins at once: the wobbles' sines, then the turns' sines and cosines.
    const auto count = std::min (end - first, angles.size());
    const auto turns = std::span (angles).first (count);

    for (size_t i = 0; i < count; ++i)
        turns[i] = wobbleStepPerBin * float (first + i) + wobblePhase;

    const auto wobbles = std::span (turnSines).first (count);
    sines (turns, wobbles);

    // Bins beyond the table of offsets have none.
    const auto withOffsets = std::min (count, phaseOffsets.size() - std::min (first, phaseOffsets.size()));
    const auto* const offsets = phaseOffsets.data() + first;

    for (size_t i = 0; i < withOffsets; ++i)
        turns[i] = amount * (offsets[i] + wobbleRadians * wobbles[i]);

    for (size_t i = withOffsets; i < count; ++i)
        turns[i] = amount * (0.0f + wobbleRadians * wobbles[i]);

    sinesAndCosines (turns, std::span (turnSines).first (count), std::span (turnCosines).first (count));
    rotate (bins.subspan (first, count), turnSines.data(), turnCosines.data());

    wobblePhase = std::fmod (wobblePhase + wobbleStepPerHop, 2 * pi);
}
} // namespace tessarel
