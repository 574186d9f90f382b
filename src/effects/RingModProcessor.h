#pragma once

#include "effects/ChorusProcessor.h"
#include "effects/FlangerProcessor.h"
#include "effects/StereoizerProcessor.h"

namespace tessarel
{
/** "RingMod": twice the input times a carrier, then a flanger, a chorus and a widener, each of which starts switched off.

    `scopeQueue` gets a blend of the carrier and the output every 5 ms.
*/
class RingModProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 35;

    enum Param
    {
        enabled,
        mix,
        freq,
        warp,
        phase,
        tone,
        toneDepth,
        flangerEnable,
        flangerMix,
        flangerFreq,
        flangerFeedback,
        chorusEnable,
        chorusMix,
        chorusFreq,
        chorusDepth,
        stereoEnable,
        stereoMix,
        stereoWidth,
        stereoMin,
        stereoMax
    };

    RingModProcessor();

    const juce::String getName() const override { return "RingMod"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    WaveGenProcessor carrier;

private:
    bool embeddedIsLoading() const override;
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void addStageLinks();
    void setUpStages();
    void feedScope (std::span<const float> wave, const float* output) noexcept;

    FlangerProcessor flanger;
    ChorusProcessor chorus;
    StereoizerProcessor widener;

    /** In the order of the signal. */
    const std::array<InternalPlugin*, 3> stages { &flanger, &chorus, &widener };

    size_t samplesUntilScope = 0;
};
} // namespace tessarel
