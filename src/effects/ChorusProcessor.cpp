#include "effects/ChorusProcessor.h"

namespace tessarel
{
namespace
{
constexpr float voiceGain = 0.7f;
} // namespace

ChorusProcessor::ChorusProcessor() : LfoEffect (type)
{
    addLink (mixParam);
    addSyncedRate ({ 0.125f, 2, 0, 0.43067655f }, 0.25f);
    addParam ({ .name = "Delay", .range = { 10, 40 }, .units = "ms", .initial = 25 });
    addLink (lfo.param (WaveGenProcessor::amp), {}, "Depth").setParamValue (50);
    addParam ({ .name = "Stereo", .button = ButtonMode::toggle });

    lfo.setBWLimited (true);
    lfo.generator->stereo = true;
    initParams();
}

void ChorusProcessor::loadScene (juce::ValueTree node)
{
    LfoEffect::loadScene (node);

    // Older scenes store the amplitude's range in other units.
    param (depth).setUnits ("%");
    param (depth).setMaxRange (0, 100);
}

void ChorusProcessor::parameterValueChanged (int index, float)
{
    if (index == stereo)
        lfo.generator->stereo = isOn (stereo);
}

void ChorusProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    lfo.prepareToPlay (sampleRate, blockSize);
    line.prepare (int (sampleRate), blockSize);
}

void ChorusProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabledParam.getParamValue() == 0)
        return;

    const auto sweepSamples = msToSamples (value (delay)) * param (depth).getParamValueProp();
    line.process (buffer, lfo.renderBlock (buffer.getNumSamples()), sweepSamples);
    line.mixInto (buffer, voiceGain, voiceGain);
}
} // namespace tessarel
