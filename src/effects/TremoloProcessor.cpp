#include "effects/TremoloProcessor.h"

namespace tessarel
{
TremoloProcessor::TremoloProcessor() : LfoEffect (type)
{
    addLink (mixParam);
    addLink (lfo.param (WaveGenProcessor::amp), {}, "Depth").setParamValue (8);
    addSyncedRate ({ 1.0f / 256, 0.5f, 0, 0.98872381f }, 0.1f);
    addLink (lfo.param (WaveGenProcessor::warp));

    lfo.setBWLimited (true);
    initParams();
}

void TremoloProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    lfo.prepareToPlay (sampleRate, blockSize);
}

void TremoloProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto wave = lfo.renderBlock (buffer.getNumSamples());
    const auto centre = 1 - param (depth).getParamValueProp();

    for (int channel = 0; channel < std::min (buffer.getNumChannels(), 2); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (size_t i = 0; i < wave.size(); ++i)
            samples[i] *= 0.5f * (centre + wave[i]);
    }
}
} // namespace tessarel
