#include "effects/AudioVisualAP.h"

namespace tessarel
{
AudioVisualAP::AudioVisualAP() : InternalPlugin (type)
{
    analyser.setResolution (4096);
    analyser.recordHistory = true;
    initParams();
}

void AudioVisualAP::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

void AudioVisualAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    analyser.prepareToPlay (sampleRate, blockSize);
    history.start();
}

void AudioVisualAP::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    analyser.analyse (buffer);
}
} // namespace tessarel
