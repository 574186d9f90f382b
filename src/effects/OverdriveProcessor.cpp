#include "effects/OverdriveProcessor.h"

#include "dsp/StereoBlocks.h"

namespace tessarel
{
namespace
{
constexpr float minPreGainDb = -100, maxGainDb = 24;
constexpr float maxFatten = 12;
constexpr double rampSeconds = 0.005, dcBlockerHz = 5;

/** Aims a ramp at a parameter's position. Returns false once it has come to rest at 0, where its stage has nothing to do. */
bool follow (juce::SmoothedValue<float>& ramp, const MidiParam& param) noexcept
{
    ramp.setTargetValue (param.getParamValueProp());
    return ramp.isSmoothing() || ramp.getTargetValue() > 0;
}
} // namespace

OverdriveProcessor::OverdriveProcessor() : InternalPlugin (type)
{
    enabledParam.setParamValue (0);
    innerCompressor.loadDefaultPreset = innerEQ.loadDefaultPreset = false;

    addLink (enabledParam);
    addLink (mixParam);

    // It starts where 0 dB would lie without the skew, at about +16 dB.
    addParam ({ .name = "Pre Gain",
                .displayName = "Drive",
                .range = { minPreGainDb, maxGainDb },
                .units = "dB",
                .midPoint = 0,
                .initialPosition = minPreGainDb / (minPreGainDb - maxGainDb),
                .reset = 0 });
    addParam ({ .name = "Fatten", .range = { 0, 100 }, .units = "%", .midPoint = 25 });

    for (const auto* name : { "Dist B", "Dist C", "Dist D", "Dist E" })
        addParam ({ .name = name, .range = { 0, 100 }, .units = "%" });

    for (int index = MultiBandEQProcessor::low; const auto* displayName : { "Lo", "Mid", "Mid-Hi", "Hi" })
        addLink (innerEQ.param (index++), {}, displayName);

    addLink (innerCompressor.param (CompressorProcessor::threshold), {}, "Threshold");
    addLink (innerCompressor.param (CompressorProcessor::ratio), {}, "Ratio");
    addParam ({ .name = "Gain", .displayName = "Post Gain", .range = { 0, maxGainDb }, .units = "dB" });

    for (auto order = ChebyshevWaveShaper::lowestOrder; auto& harmonic : harmonics)
        harmonic.shaper.setOrder (order++);

    setUpCompressor();
    initParams();
}

void OverdriveProcessor::setUpCompressor()
{
    innerCompressor.param (CompressorProcessor::autoRelease).updateValue (0, true);
    innerCompressor.param (CompressorProcessor::attack).setParamValue (15);
    innerCompressor.param (CompressorProcessor::release).setParamValue (350);
    innerCompressor.param (CompressorProcessor::softClip).updateValue (0, true);
    innerCompressor.param (CompressorProcessor::lookahead).updateValue (0, true);
    innerCompressor.param (CompressorProcessor::knee).updateValue (0.5f, true);
}

void OverdriveProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    innerCompressor.setPlayHead (newPlayHead);
    innerEQ.setPlayHead (newPlayHead);
}

//==============================================================================
void OverdriveProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    shaperInput.reserve (2, blockSize);
    shaperOutput.reserve (2, blockSize);
    innerCompressor.prepareToPlay (sampleRate, blockSize);
    innerEQ.prepareToPlay (sampleRate, blockSize);

    dcBlocker = BiquadDesign::makeHighPass (sampleRate, dcBlockerHz);
    dcBlockerStates = {};
    fattenAmount.reset (sampleRate, rampSeconds);

    for (auto& harmonic : harmonics)
    {
        harmonic.shaper.prepareToPlay (blockSize);
        harmonic.gain.reset (sampleRate, rampSeconds);
    }
}

void OverdriveProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! isOn (enabled))
        return;

    auto block = mainChannels (buffer);
    block.applyGain (juce::Decibels::decibelsToGain (value (preGain), minPreGainDb));
    saturate (block);
    addHarmonics (block);

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (auto& sample : samplesOf (block, channel))
            sample = float (dcBlockerStates[size_t (channel)].process (dcBlocker, sample));

    innerEQ.processBlock (block, midi);
    innerCompressor.processBlock (block, midi);
    block.applyGain (juce::Decibels::decibelsToGain (value (postGain)));
}

void OverdriveProcessor::saturate (juce::AudioBuffer<float>& block) noexcept
{
    if (! follow (fattenAmount, param (fatten)))
        return;

    const std::span channels (block.getArrayOfWritePointers(), size_t (block.getNumChannels()));

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const auto k = maxFatten * fattenAmount.getNextValue();

        for (auto* samples : channels)
            samples[i] = (1 + k) * samples[i] / (1 + k * std::abs (samples[i]));
    }
}

void OverdriveProcessor::addHarmonics (juce::AudioBuffer<float>& block) noexcept
{
    const auto& input = shaperInput.copyFrom (block);

    for (int index = distB; auto& [shaper, gain] : harmonics)
        if (follow (gain, param (index++)))
        {
            auto& shaped = shaperOutput.copyFrom (input);
            shaper.processBlock (shaped);
            gain.applyGain (shaped, shaped.getNumSamples());
            mixInto (block, 1, shaped, 1);
        }
}

//==============================================================================
void OverdriveProcessor::saveScene (juce::ValueTree node)
{
    innerCompressor.saveToTree (node);
    innerEQ.saveToTree (node);
}

void OverdriveProcessor::loadScene (juce::ValueTree node)
{
    innerCompressor.loadFromTree (node);
    innerEQ.loadFromTree (node);

    // Older scenes have another scale. A new skew keeps the position, and it is the gain that must stay.
    auto& drive = param (preGain);
    const auto gainDb = drive.getUnmodulatedValue();
    drive.setUnits ("dB");
    drive.setMaxRange (minPreGainDb, maxGainDb);
    drive.setSkewFactorFromMidPoint (0);
    drive.setDefaultValue (0, false);

    if (! juce::exactlyEqual (drive.getUnmodulatedValue(), gainDb))
        drive.setParamValue (gainDb);
}
} // namespace tessarel
