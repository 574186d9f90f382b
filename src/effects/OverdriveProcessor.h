#pragma once

#include "dsp/ChebyshevWaveShaper.h"
#include "effects/CompressorProcessor.h"
#include "effects/MultiBandEQProcessor.h"

namespace tessarel
{
/** "Overdrive 5": a gain, a soft saturation, and the second to fifth harmonics added to taste; then an EQ and a compressor.

    It starts switched off.
*/
class OverdriveProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 18;

    enum Param
    {
        enabled,
        mix,
        preGain,
        fatten,
        distB,
        distC,
        distD,
        distE,
        lo,
        mid,
        midHi,
        hi,
        threshold,
        ratio,
        postGain
    };

    OverdriveProcessor();

    const juce::String getName() const override { return "Overdrive 5"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    CompressorProcessor innerCompressor;
    MultiBandEQProcessor innerEQ;

private:
    struct Harmonic
    {
        ChebyshevWaveShaper shaper;
        juce::SmoothedValue<float> gain;
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void setUpCompressor();
    void saturate (juce::AudioBuffer<float>&) noexcept;
    void addHarmonics (juce::AudioBuffer<float>&) noexcept;

    std::array<Harmonic, 4> harmonics;
    juce::SmoothedValue<float> fattenAmount;
    BlockCopy shaperInput, shaperOutput;

    BiquadCoefficients dcBlocker;
    std::array<BiquadState, 2> dcBlockerStates;
};
} // namespace tessarel
