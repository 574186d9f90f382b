#pragma once

#include "effects/CompressorProcessor.h"
#include "effects/MultiBandEQProcessor.h"

namespace tessarel
{
/** "Multiband Compressor": three compressors behind a Linkwitz-Riley split, which sums flat.

    Every parameter is a link: three to the mix, then seven to each band's compressor, from the low band up.
*/
class MBandCompressorProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 3;

    enum class Band
    {
        lo,
        mid,
        hi
    };

    enum class BandParam
    {
        threshold,
        ratio,
        attack,
        release,
        lookahead,
        gain,
        knee
    };

    static constexpr int numBands = 3, numParamsPerBand = 7;
    static constexpr int mixIndex (Band band) { return int (band); }
    static constexpr int paramIndex (Band band, BandParam which) { return numBands + numParamsPerBand * int (band) + int (which); }

    MBandCompressorProcessor();

    const juce::String getName() const override { return "Multiband Compressor"; }
    juce::Component* createNativeUI() override;
    void setPlayHead (juce::AudioPlayHead*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    CompressorProcessor loCompressor, midCompressor, hiCompressor;

    /** Its "Freq Lo" and "Freq Hi" say where the bands part. Its own filters, which do not sum flat, are not used. */
    MultiBandEQProcessor crossover;

private:
    struct Path
    {
        CompressorProcessor& compressor;
        juce::AudioBuffer<float> buffer {};

        /** Makes up the difference to the longest lookahead, so that the bands meet again in time. */
        juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> alignment {};
    };

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void linkBand (const juce::String& prefix, CompressorProcessor&);
    int getLongestLookahead() const noexcept;
    void split (const juce::AudioBuffer<float>&) noexcept;

    std::array<Path, numBands> paths { { { loCompressor }, { midCompressor }, { hiCompressor } } };

    /** The third gives the low band the phase shift that the upper split gives the other two. */
    juce::dsp::LinkwitzRileyFilter<double> lowerSplit, upperSplit, lowBandAllPass;
};
} // namespace tessarel
