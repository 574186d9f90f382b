#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"

namespace tessarel
{
/** "AudioVisual": passes the audio on, and feeds an oscilloscope, a spectrum and a spectrogram with it. */
class AudioVisualAP final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 21;

    AudioVisualAP();

    const juce::String getName() const override { return "AudioVisual"; }
    juce::Component* createNativeUI() override;
    void setPlayHead (juce::AudioPlayHead*) override;
    void loadScene (juce::ValueTree) override { sendChangeMessage(); }

    FFTProcessor analyser;
    FFT_History history { analyser };

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
};
} // namespace tessarel
