#pragma once

#include <juce_dsp/juce_dsp.h>
#include <span>

namespace tessarel
{
/** Convolves a stereo signal with one mono impulse, without latency, in partitions of equal length.

    It stands in for juce::dsp::Convolution, whose real transforms allocate when FFTW runs them. Since the impulse is real, left and right
    travel as the two parts of one complex signal. Make it off the audio thread; the rest is for that thread.
*/
class Convolver
{
public:
    /** It is cheapest for blocks of about `blockSize`, but takes any. */
    Convolver (std::span<const float> impulse, int blockSize);

    void reset() noexcept;

    /** The block has two channels. */
    void process (juce::AudioBuffer<float>&) noexcept;

private:
    using Signal = std::vector<std::complex<float>>;

    /** A spectrum with its parts apart, which is how products of them vectorise. */
    struct Bins
    {
        explicit Bins (size_t size) : re (size), im (size) {}

        void assign (const Signal&) noexcept;
        void clear() noexcept;
        void addProduct (const Bins&, const Bins&) noexcept;

        std::vector<float> re, im;
    };

    void processPiece (float* left, float* right, size_t count) noexcept;
    void buildNextTail() noexcept;
    void startNextPartition() noexcept;

    const size_t partitionSize;
    const juce::dsp::FFT fft;

    Signal input; // The last partition, then as much of this one as there is.
    Signal spectrum, output;

    std::vector<Bins> responses;
    std::vector<Bins> history; // A ring of the spectra of `input`, from `newest` on into the past.
    Bins tail, sum;            // What earlier partitions add to this one, without and with its own share.

    // What the partitions before this one add to the next. It is built up while this one fills, a share with every piece, so that
    // no block pays for the whole impulse; the share of this partition itself is added once it is complete.
    Bins nextTail;
    size_t numNextTailTerms = 0;

    size_t newest = 0, numFilled = 0;
};
} // namespace tessarel
