#pragma once

#include "core/Blocks.h"
#include "dsp/Biquad.h"

namespace tessarel
{
/** Splits a stereo signal into adjacent bands, gives each a gain and sums them again.

    At every edge a second-order low-pass ends one band and a high-pass begins the next. The two are out of phase there and nothing
    corrects it, so equal gains do not sum flat; the effects' presets rely on that colour. Audio thread, once prepared.
*/
class ParallelBands
{
public:
    explicit ParallelBands (int numBands) : bands (size_t (numBands)) {}

    /** Clears the filters, whose edges must then be set again, and ends glides. */
    void prepare (double sampleRate, int blockSize);

    /** The edge between the band of this index and the next. */
    void setEdge (int index, double frequencyHz, double q) noexcept;

    /** Glides over 10 ms, at first from silence. -100 dB is silence, and costs nothing. */
    void setGainDb (int band, float gainDb) noexcept;

    /** The first two channels, in place. */
    void process (juce::AudioBuffer<float>&) noexcept;

private:
    struct EQBand
    {
        void addTo (juce::AudioBuffer<float>& sum, const juce::AudioBuffer<float>& input) noexcept;

        BiquadCoefficients lowPass, highPass;
        std::array<BiquadState, 2> lowPassStates, highPassStates;
        float gainDb = -INFINITY;
        juce::SmoothedValue<float> gain;
    };

    double rate = 44100;
    std::vector<EQBand> bands;
    BlockCopy inputCopy;
};
} // namespace tessarel
