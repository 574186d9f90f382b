#include "effects/SpelunkaProcessor.h"

#include "dsp/StereoBlocks.h"

namespace tessarel
{
namespace
{
const juce::Identifier impulseFileKey ("convFile");
constexpr double firstImpulseRate = 48000, firstImpulseSeconds = 1.5;

/** Noise that falls by 60 dB, the same every time. */
juce::AudioBuffer<float> makeFirstImpulse()
{
    juce::AudioBuffer<float> impulse (1, int (firstImpulseRate * firstImpulseSeconds));
    const auto decayPerSample = std::pow (0.001, 1.0 / impulse.getNumSamples());
    juce::Random random (39);
    auto level = 1.0;

    for (auto& sample : std::span (impulse.getWritePointer (0), size_t (impulse.getNumSamples())))
        sample = float (level *= decayPerSample) * (2 * random.nextFloat() - 1);

    return impulse;
}
} // namespace

SpelunkaProcessor::SpelunkaProcessor() : InternalPlugin (type)
{
    loadDefaultPreset = equaliser.loadDefaultPreset = pushCompressor.loadDefaultPreset = false;

    addLink (mixParam).setDefaultValue (0.85f, true);
    addLink (pushCompressor.param (CompressorProcessor::preGain), "Push", "Push");
    addParam ({ .name = "PreDelay", .range = { 0, 200 }, .units = "ms", .midPoint = 15 });
    addLink (equaliser.param (MultiBandEQProcessor::hi), "Hi", "Hi");
    addLink (equaliser.param (MultiBandEQProcessor::midHi), "Mid Hi", "Mid Hi");
    addLink (equaliser.param (MultiBandEQProcessor::mid), "Mid", "Mid");
    addLink (equaliser.param (MultiBandEQProcessor::low), "Lo", "Lo");
    addLink (outputNode.volumeParam, "Out", "Out").setDefaultValue (0, false);

    setUpCompressor();
    convolutionStage.loadImpulse (makeFirstImpulse(), firstImpulseRate);
    initParams();
}

void SpelunkaProcessor::setUpCompressor()
{
    pushCompressor.param (CompressorProcessor::threshold).setParamValue (-16);
    pushCompressor.param (CompressorProcessor::ratio).updateValue (0.75f);
    pushCompressor.param (CompressorProcessor::autoRelease).setParamValue (1);
    pushCompressor.param (CompressorProcessor::softClip).setParamValue (1);
    pushCompressor.param (CompressorProcessor::postGain).setParamValue (0);
}

void SpelunkaProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    convolutionStage.setPlayHead (newPlayHead);
    pushCompressor.setPlayHead (newPlayHead);
    equaliser.setPlayHead (newPlayHead);
}

//==============================================================================
void SpelunkaProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    convolutionStage.prepareToPlay (sampleRate, blockSize);
    pushCompressor.prepareToPlay (sampleRate, blockSize);
    equaliser.prepareToPlay (sampleRate, blockSize);
    preDelayLine.prepare (sampleRate, blockSize);
    wetCopy.reserve (2, blockSize);
}

void SpelunkaProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (feedbackDetected)
        return buffer.clear();

    auto& wet = wetCopy.copyFrom (mainChannels (buffer), 2);
    convolutionStage.processBlock (wet, midi);
    preDelayLine.process (wet, value (preDelay));
    equaliser.processBlock (wet, midi);

    // The editor can show the compressor, but the level after it is "Out"'s alone.
    pushCompressor.param (CompressorProcessor::postGain).setParamValue (0);
    pushCompressor.processBlock (wet, midi);

    // The output node applies "Out" again, and stored presets rely on both.
    const auto outGain = juce::Decibels::decibelsToGain (value (out));
    const auto wetShare = value (mix) / 100;
    mixInto (buffer, outGain * (1 - wetShare), wet, isLoadingOrSaving() ? 0 : outGain * wetShare);

    if (std::isnan (buffer.getRMSLevel (0, 0, buffer.getNumSamples())))
        buffer.clear();
}

//==============================================================================
void SpelunkaProcessor::saveScene (juce::ValueTree scene)
{
    if (const auto file = convolutionStage.getImpulseFile(); file.existsAsFile())
        scene.setProperty (impulseFileKey, file.getFullPathName(), nullptr);

    equaliser.saveToTree (scene);
}

void SpelunkaProcessor::loadScene (juce::ValueTree scene)
{
    restoreImpulse (scene);
    equaliser.loadFromTree (scene);
    mixParam.getParam()->setInteger (true);
    sendChangeMessage();
}

void SpelunkaProcessor::restoreImpulse (const juce::ValueTree& scene)
{
    convolutionStage.reset();

    if (loadImpulseFromFile (getAssetFile()))
        return;

    // The path may come from a stranger's preset, and the file loaded is the one that a save uploads: it must be audio by name too.
    const auto path = scene[impulseFileKey].toString();

    if (juce::File::isAbsolutePath (path) && juce::File (path).hasFileExtension (impulseExtensions))
        loadImpulseFromFile (path);
}

void SpelunkaProcessor::uploadAssets (bool)
{
    const auto file = convolutionStage.getImpulseFile();

    if (! file.existsAsFile())
        return;

    if (const auto clip = apiAdaptor->uploadAudio (file, ConvolutionProcessor::packName, true); clip.isValid())
        addAssetMetaData (clip, false);
}
} // namespace tessarel
