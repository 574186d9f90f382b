#pragma once

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{
/** Turns a sine of unit amplitude into its second, third, fourth or fifth harmonic, at four times the sample rate.

    The even polynomials lack their constant term, so silence stays silent and a signal gains DC. The input is not clipped, and the
    delay of the oversampling filters is not made up for. For one thread at a time.
*/
class ChebyshevWaveShaper
{
public:
    static constexpr int lowestOrder = 2, highestOrder = 5;

    /** Allocates. */
    void prepareToPlay (int blockSize);

    /** Clears the filters. */
    void setOrder (int) noexcept;
    void resetFilters() noexcept;

    /** The first two channels, of any length, in place. Leaves them alone until prepared, and for an order that is not listed. */
    void processBlock (juce::AudioBuffer<float>&) noexcept;

private:
    std::array<std::optional<juce::dsp::Oversampling<float>>, 2> oversamplers;
    size_t maxPieceSamples = 0;
    int order = 0;
};
} // namespace tessarel
