#include "effects/ZestoraProcessor.h"

#include "dsp/StereoBlocks.h"

namespace tessarel
{
namespace
{
constexpr double lowPassHz = 8000;

/** Two curves in series, each of which leaves 1 at 1. Beyond that the second folds back, towards 0.84. */
float limit (float sample) noexcept
{
    constexpr auto tanhOfOne = 0.76159416f;
    const auto x = std::tanh (sample) / tanhOfOne;
    return std::clamp (1.5f * (x - x * x * x / 3), -1.0f, 1.0f);
}
} // namespace

ZestoraProcessor::ZestoraProcessor() : InternalPlugin (type)
{
    enabledParam.setParamValue (0);
    innerGraphicEQ.loadDefaultPreset = innerCompressor.loadDefaultPreset = false;

    addLink (enabledParam);
    addLink (mixParam);
    addParam ({ .name = "Use Limiter",
                .displayName = "Limit",
                .button = ButtonMode::toggle,
                .colour = juce::Colours::teal.withBrightness (0.5f) });
    addLink (innerGraphicEQ.param (GraphicEQProcessor::q));
    addParam ({ .name = "Filter Mix",
                .displayName = "Filter",
                .initial = 1,
                .reset = 1,
                .button = ButtonMode::toggle,
                .colour = juce::Colours::purple.withBrightness (0.3f) });

    for (auto* gain : innerGraphicEQ.getParams().subspan (GraphicEQProcessor::firstGain))
        addLink (*gain);

    innerCompressor.param (CompressorProcessor::autoRelease).setParamValue (1);
    innerCompressor.param (CompressorProcessor::attack).setParamValue (0.25f);
    innerCompressor.param (CompressorProcessor::softClip).setParamValue (1);
    innerCompressor.param (CompressorProcessor::autoMakeup).setParamValue (1);
    initParams();
}

void ZestoraProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    innerCompressor.setPlayHead (newPlayHead);
    innerGraphicEQ.setPlayHead (newPlayHead);
}

void ZestoraProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    innerCompressor.prepareToPlay (sampleRate, blockSize);
    innerGraphicEQ.prepareToPlay (sampleRate, blockSize);

    lowPass = BiquadDesign::makeLowPass (sampleRate, limitDesignFrequency (lowPassHz, sampleRate));
    lowPassStates = {};
}

void ZestoraProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto block = mainChannels (buffer);
    innerGraphicEQ.processBlock (block, midi);

    const auto isLimited = isOn (useLimiter), isFiltered = isOn (useFilter);

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
    {
        const auto samples = samplesOf (block, channel);

        if (isLimited)
            std::ranges::transform (samples, samples.begin(), limit);

        if (isFiltered)
            for (auto& sample : samples)
                sample = float (lowPassStates[size_t (channel)].process (lowPass, sample));
    }
}

void ZestoraProcessor::saveScene (juce::ValueTree node)
{
    innerCompressor.saveToTree (node);
    innerGraphicEQ.saveToTree (node);
}

void ZestoraProcessor::loadScene (juce::ValueTree node)
{
    innerCompressor.loadFromTree (node);
    innerGraphicEQ.loadFromTree (node);
}
} // namespace tessarel
