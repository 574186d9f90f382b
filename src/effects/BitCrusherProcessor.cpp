#include "effects/BitCrusherProcessor.h"

#include "dsp/GaussianNoise.h"
#include "effects/EmbeddedFilter.h"

namespace tessarel
{
namespace
{
const juce::Identifier filterNodeType ("filter");

constexpr float silentNoiseDb = -100;
constexpr float minBits = 2, maxBitsWhenNew = 32, maxBitsWhenLoaded = 24, maxHoldSamples = 200;
constexpr float secondLinkAmount = 0.5f;

/** std::trunc without a library call, so that a loop of it runs in lanes. Floats from 2^23 up, infinities and NaN are whole
    already; the copied sign keeps the zeros that negative fractions truncate to negative.
*/
inline float truncated (float x) noexcept
{
    constexpr auto firstWithoutFraction = 8388608.0f;
    return std::abs (x) < firstWithoutFraction ? std::copysign (float (int (x)), x) : x;
}

/** Truncates towards zero. The runs of held samples start afresh with every block. */
void crush (std::span<float> samples, float numBits, size_t holdSamples) noexcept
{
    const auto stepsPerUnit = std::exp2 (numBits);

    if (holdSamples <= 1)
    {
        for (auto& sample : samples)
            sample = truncated (sample * stepsPerUnit) / stepsPerUnit;

        return;
    }

    for (size_t start = 0; start < samples.size(); start += holdSamples)
        std::ranges::fill (samples.subspan (start, std::min (holdSamples, samples.size() - start)),
                           truncated (samples[start] * stepsPerUnit) / stepsPerUnit);
}
} // namespace

BitCrusherProcessor::BitCrusherProcessor() : InternalPlugin (type)
{
    stereoizer.loadDefaultPreset = false;
    stereoizer.appliesOwnMix = true;

    addLink (enabledParam);
    addLink (mixParam).setDefaultValue (0.5f, true);
    addParam ({ .name = "Noise", .range = { silentNoiseDb, 0 }, .units = "dB", .midPoint = -20, .initial = -60, .reset = -20 });
    addParam ({ .name = "Bits", .range = { minBits, maxBitsWhenNew }, .midPoint = 16, .whole = true, .initial = 16, .resetPosition = 0.5 });
    addParam ({ .name = "Rate Reduction",
                .displayName = "Rate Redux",
                .range = { 1, maxHoldSamples },
                .midPoint = 10,
                .whole = true,
                .initial = 1,
                .resetPosition = 0.25 });
    addParam ({ .name = "Noise Mode", .initial = 1, .reset = 1, .button = ButtonMode::toggle });
    addParam ({ .name = "Spread", .range = { 0, 200 }, .units = "%", .initial = 150, .reset = 100 });

    embedFilter (*this, filter);
    lfo = &addBuiltInLFO (*this, filterFreq, lfoFreq);
    ensureSecondLFOLink();

    addParamGroup (filterMix, lfoPhase, "Filter");
    initParams();
}

/** Stored presets rely on the depth of two links. One whose amount the user has changed still counts. */
void BitCrusherProcessor::ensureSecondLFOLink()
{
    auto links = lfo->getLinks();
    std::erase_if (links, [this] (const ModLink::Ptr& link) { return ! link->moves (param (filterFreq)); });

    if (links.empty() || (links.size() == 1 && links.front()->getAmount() != secondLinkAmount))
        lfo->addModLink (param (filterFreq), secondLinkAmount);
}

void BitCrusherProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    filter.setPlayHead (newPlayHead);
    stereoizer.setPlayHead (newPlayHead);
}

//==============================================================================
void BitCrusherProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    filter.prepareToPlay (sampleRate, blockSize);
    stereoizer.prepareToPlay (sampleRate, blockSize);
    noiseBuffer.setSize (2, blockSize);
}

void BitCrusherProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto block = mainChannels (buffer);

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        crush (samplesOf (block, channel), std::clamp (value (bits), minBits, maxBitsWhenNew),
               size_t (std::clamp (value (rateReduction), 1.0f, maxHoldSamples)));

    addNoise (block, midi);

    if (block.getNumChannels() == 2)
        applySpread (block, midi);

    feedStereoScope (block);
}

void BitCrusherProcessor::addNoise (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto gain = std::min (1.0f, juce::Decibels::decibelsToGain (value (noise), silentNoiseDb));
    auto hiss = shapedLike (block, noiseBuffer);

    if (gain <= 0)
        hiss.clear();

    for (int channel = 0; gain > 0 && channel < hiss.getNumChannels(); ++channel)
    {
        fillWithGaussianNoise (samplesOf (hiss, channel), gain, random);

        // The noise of both sides follows the left one.
        if (isOn (noiseMode))
            juce::FloatVectorOperations::multiply (hiss.getWritePointer (channel), block.getReadPointer (0), hiss.getNumSamples());
    }

    filter.processBlock (hiss, midi);
    mixInto (block, 1, hiss, 1);
}

void BitCrusherProcessor::applySpread (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto width = 2 * param (spread).getParamValueProp();

    if (width > 1)
    {
        stereoizer.param (StereoizerProcessor::mix).updateValue (width - 1, true);
        stereoizer.param (StereoizerProcessor::width).updateValue (width - 1, true);
        stereoizer.processBlock (block, midi);
        return;
    }

    const auto left = samplesOf (block, 0), right = samplesOf (block, 1);

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto mid = (left[i] + right[i]) / 2, side = width * (right[i] - left[i]) / 2;
        left[i] = mid - side;
        right[i] = mid + side;
    }
}

//==============================================================================
void BitCrusherProcessor::saveScene (juce::ValueTree node)
{
    filter.saveToTree (node.getOrCreateChildWithName (filterNodeType, nullptr));
}

void BitCrusherProcessor::loadScene (juce::ValueTree node)
{
    filter.loadFromTree (node.getChildWithName (filterNodeType));

    param (bits).setMaxRange (minBits, maxBitsWhenLoaded);
    param (rateReduction).setMaxRange (1, maxHoldSamples);
    ensureSecondLFOLink();
    sendChangeMessage();
}
} // namespace tessarel
