#include "effects/VibratoProcessor.h"

namespace tessarel
{
VibratoProcessor::VibratoProcessor() : LfoEffect (type)
{
    addLink (mixParam);
    addParam ({ .name = "Delay", .range = { 10, 40 }, .units = "ms", .initial = 25 });
    addParam ({ .name = "Depth", .range = { 0, 100 }, .units = "%", .initial = 50 });
    addSyncedRate ({ 1.0f / 64, 2, 0, 0.32448635f }, 0.25f);
    addLink (lfo.param (WaveGenProcessor::warp));

    lfo.setBWLimited (false);
    initParams();
}

void VibratoProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    lfo.prepareToPlay (sampleRate, blockSize);
    line.prepare (int (2 * sampleRate), blockSize);
}

void VibratoProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (enabledParam.getParamValue() == 0)
        return;

    const auto sweepSamples = msToSamples (value (delay)) * value (depth) / 100;
    line.process (buffer, lfo.renderBlock (buffer.getNumSamples()), sweepSamples);
    line.mixInto (buffer, 0, 1);
}
} // namespace tessarel
