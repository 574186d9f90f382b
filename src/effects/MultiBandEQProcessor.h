#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/ParallelBands.h"

namespace tessarel
{
/** "MultiBand EQ": four bands, split at two frequencies and at their geometric mean. It is also the tone stage of other effects.

    It is not flat at 0 dB: see ParallelBands.
*/
class MultiBandEQProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 5;
    static constexpr int numBands = 4;

    enum Param
    {
        mix,
        low,
        mid,
        midHi,
        hi,
        freqLo,
        freqHi
    };

    MultiBandEQProcessor();

    const juce::String getName() const override { return "MultiBand EQ"; }
    juce::Component* createNativeUI() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    /** Sees the output. */
    FFTProcessor analyser;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void rebuildFilters() noexcept;

    ParallelBands bands { numBands };
    juce::SmoothedValue<float> edgeLo, edgeHi;
};
} // namespace tessarel
