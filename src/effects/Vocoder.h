#pragma once

#include "dsp/ShortTimeTransform.h"

namespace tessarel
{
/** "Vocoder": a phase-vocoder pitch shifter. Its frame is as long as the prepared block, rounded up to a power of two. */
class Vocoder final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 31;

    enum Param
    {
        mix,
        pitchShift,
        pitchShift2 // Does nothing, but holds its index.
    };

    Vocoder();
    ~Vocoder() override { retireParams(); }

    const juce::String getName() const override { return "Vocoder"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void parameterValueChanged (int, float) override { announceChange(); }

private:
    /** What carries over from one frame to the next, by bin. */
    struct VocoderChannelState
    {
        std::vector<float> analysisPhases, synthesisPhases;
    };

    struct Partial
    {
        float magnitude = 0, frequencyInBins = 0;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void alterFFT (Spectrum, VocoderChannelState&) noexcept;
    void collectPartials (Spectrum, VocoderChannelState&, float ratio) noexcept;
    void renderPartials (Spectrum, VocoderChannelState&) const noexcept;

    ShortTimeTransform transform;
    std::array<VocoderChannelState, 2> channels;
    std::vector<Partial> partials;
};
} // namespace tessarel
