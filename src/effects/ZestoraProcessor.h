#pragma once

#include "effects/CompressorProcessor.h"
#include "effects/GraphicEQProcessor.h"

namespace tessarel
{
/** "Zestora": a graphic EQ, then a saturating limiter and a low-pass, each behind a switch. It starts switched off. */
class ZestoraProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 41;
    static constexpr int numBands = 31;

    enum Param
    {
        enabled,
        mix,
        useLimiter,
        q,
        useFilter,
        firstGain
    };

    ZestoraProcessor();

    const juce::String getName() const override { return "Zestora"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    GraphicEQProcessor innerGraphicEQ { numBands };

    /** Saved with the scene and shown by the editor, but no audio goes through it. */
    CompressorProcessor innerCompressor;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    BiquadCoefficients lowPass;
    std::array<BiquadState, 2> lowPassStates;
};
} // namespace tessarel
