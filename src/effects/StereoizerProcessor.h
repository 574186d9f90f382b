#pragma once

#include "dsp/ShortTimeTransform.h"
#include "dsp/StereoBlocks.h"

namespace tessarel
{
/** "Stereoizer": sums the input to mono, and makes a right channel of it by scattering the phases inside a band.

    The output is 1.5 times as loud as the sum, and late by three quarters of a frame of at least 512 samples. The ring modulator and the
    bit crusher embed it.
*/
class StereoizerProcessor final : public InternalPlugin,
                                  public StereoScopeSource
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 54;

    enum Param
    {
        mix,
        width,
        minFreq,
        maxFreq
    };

    StereoizerProcessor();
    ~StereoizerProcessor() override { retireParams(); }

    const juce::String getName() const override { return "Stereoizer"; }
    juce::Component* createNativeUI() override;

    /** Either edge of the band pushes the other ahead of itself. */
    void parameterValueChanged (int index, float normalised) override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void phaseStereoize (juce::AudioBuffer<float>&) noexcept;
    void scatterPhases (Spectrum) noexcept;

    ShortTimeTransform transform;
    std::array<float, 4096> phaseOffsets;              // By bin. Each instance has its own, so that two of them do not cancel.
    std::vector<float> angles, turnSines, turnCosines; // By bin, for one hop.
    float wobblePhase = 0;
};
} // namespace tessarel
