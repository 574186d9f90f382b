#include "effects/RingModProcessor.h"

namespace tessarel
{
namespace
{
constexpr double scopeIntervalSeconds = 0.005;
constexpr int scopeQueueSlots = 512;
} // namespace

RingModProcessor::RingModProcessor() : InternalPlugin (type)
{
    noteEmbeddedProcessors();
    carrier.setBWLimited (true);
    carrier.param (WaveGenProcessor::freq).setQProps (QuantizeType::beat, { 1.0f / 256, 2, 0, 0.3311369f });
    carrier.param (WaveGenProcessor::freq).setBeatQuant (BeatQuantizations::straight);
    carrier.param (WaveGenProcessor::freq).setParamValue (0.25f);

    addLink (enabledParam);
    addLink (mixParam);

    using Carrier = WaveGenProcessor;

    for (const auto index : { Carrier::freq, Carrier::warp, Carrier::phase, Carrier::tone, Carrier::toneDepth })
        addLink (carrier.param (index));

    addStageLinks();
    setUpStages();
    scopeQueue->setTotalSize (scopeQueueSlots);
    initParams();
}

void RingModProcessor::addStageLinks()
{
    const auto add = [this] (const char* name, MidiParam& target) { addLink (target, name, name); };

    add ("Flanger Enable", flanger.enabledParam);
    add ("Flanger Mix", flanger.mixParam);
    add ("Flanger F", flanger.param (FlangerProcessor::freq));
    add ("Flanger Feedback", flanger.param (FlangerProcessor::feedback));

    add ("Chorus Enable", chorus.enabledParam);
    add ("Chorus Mix", chorus.mixParam);
    add ("Chorus F", chorus.param (ChorusProcessor::freq));
    add ("Chorus Depth", chorus.param (ChorusProcessor::depth));

    add ("Stereo Enable", widener.enabledParam);
    add ("Stereo Mix", widener.mixParam);
    add ("Stereo Width", widener.param (StereoizerProcessor::width));
    add ("Stereo Min", widener.param (StereoizerProcessor::minFreq));
    add ("Stereo Max", widener.param (StereoizerProcessor::maxFreq));
    param (stereoMin).meta = param (stereoMax).meta = true;
}

void RingModProcessor::setUpStages()
{
    flanger.param (FlangerProcessor::freq).setBeatQuant (BeatQuantizations::straight);
    flanger.param (FlangerProcessor::feedback).updateValue (0.2f);
    flanger.param (FlangerProcessor::depth).updateValue (0.03f);
    flanger.param (FlangerProcessor::spread).setParamValue (1);
    flanger.isChainChild = true;

    chorus.param (ChorusProcessor::stereo).setParamValue (1);
    chorus.param (ChorusProcessor::depth).updateValue (0.66f);

    for (auto* stage : stages)
    {
        stage->isMixedByOwner = true;
        stage->loadDefaultPreset = false;
        stage->enabledParam.setParamValue (0);
    }
}

void RingModProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    carrier.setPlayHead (newPlayHead);

    for (auto* stage : stages)
        stage->setPlayHead (newPlayHead);
}

bool RingModProcessor::embeddedIsLoading() const
{
    return std::ranges::any_of (stages, &InternalPlugin::isLoading) || carrier.isLoading();
}

//==============================================================================
void RingModProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    carrier.prepareToPlay (sampleRate, blockSize);

    for (auto* stage : stages)
        stage->prepareToPlay (sampleRate, blockSize);
}

void RingModProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto block = mainChannels (buffer);
    const auto wave = carrier.renderBlock (block.getNumSamples());

    // Twice the product, in one pass over each channel.
    for (auto* samples : std::span (block.getArrayOfWritePointers(), size_t (block.getNumChannels())))
        for (size_t i = 0; i < wave.size(); ++i)
            samples[i] = samples[i] * wave[i] * 2.0f;

    for (auto* stage : stages)
    {
        if (stage->enabledParam.getParamValue() != 0)
        {
            stage->processBlock (block, midi);
            stage->mixToBuffer (block);
        }
    }

    feedScope (wave, block.getReadPointer (0));
}

void RingModProcessor::feedScope (std::span<const float> wave, const float* output) noexcept
{
    // Through an int: the baseline processor has no conversion of a double to a size_t, and the constant that stands in for it is
    // a cache line that a short block finds cold.
    const auto interval = size_t (std::max (int (getProcessingRate() * scopeIntervalSeconds), 1));

    for (; samplesUntilScope < wave.size(); samplesUntilScope += interval)
        scopeQueue->write (0.75f * wave[samplesUntilScope] + 0.25f * output[samplesUntilScope]);

    samplesUntilScope -= wave.size();
}

//==============================================================================
// The flanger and the chorus keep their waves in the same child, so both come back with the chorus's.
void RingModProcessor::saveScene (juce::ValueTree scene)
{
    carrier.saveToTree (scene);

    for (auto* stage : stages)
        stage->saveScene (scene);
}

void RingModProcessor::loadScene (juce::ValueTree scene)
{
    carrier.loadFromTree (scene);
    carrier.generator->stereo = false;

    for (auto* stage : stages)
        stage->loadScene (scene);

    for (auto* rate : { &param (flangerFreq), &param (chorusFreq) })
        rate->setRange (rate->getMaxRange().getStart(), rate->getMaxRange().getEnd());

    sendChangeMessage();
}
} // namespace tessarel
