#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/ParallelBands.h"

namespace tessarel
{
/** "Graphic Equalizer": bands of equal width on the mel axis, whose edges share one Q.

    It is not flat at 0 dB: see ParallelBands.
*/
class GraphicEQProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 42;

    enum Param
    {
        mix,
        q,
        firstGain
    };

    explicit GraphicEQProcessor (int numBands = 31);

    const juce::String getName() const override { return "Graphic Equalizer"; }
    juce::Component* createNativeUI() override;
    void setPlayHead (juce::AudioPlayHead*) override;

    void setGain (int band, float gainDb) { param (firstGain + band).setParamValue (gainDb); }

    const int numBands;

    /** Sees the output. */
    FFTProcessor analyser;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    float getUpperEdgeHz (int band) const noexcept;
    void rebuildAllBands() noexcept;

    ParallelBands bands { numBands };
    float designedQ = 0;
};
} // namespace tessarel
