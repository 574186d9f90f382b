#pragma once

#include <juce_dsp/juce_dsp.h>
#include <span>

namespace tessarel
{

using Spectrum = std::span<std::complex<float>>;
using ConstSpectrum = std::span<const std::complex<float>>;

/** The complex transform of juce::dsp::FFT, whose inverse is scaled by 1 / size. Where FFTW is linked, its plans may run in SIMD
    lanes: JUCE's plan for data of any alignment, which rules that out. Planning allocates; perform() does not.
*/
class ComplexTransform
{
public:
    explicit ComplexTransform (int order);
    ~ComplexTransform();

    int getSize() const noexcept { return size; }
    void perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept;

private:
    int size;
#if JUCE_DSP_USE_STATIC_FFTW
    struct Plans;
    std::unique_ptr<Plans> plans;
#else
    juce::dsp::FFT fft;
#endif
};

/** An unscaled real FFT of one size, with its periodic Hann window and its work space. For one thread at a time. */
class SpectralTransform
{
public:
    /** The size is a power of two. */
    explicit SpectralTransform (int size);

    int getSize() const noexcept { return fft.getSize(); }
    std::span<const float> getWindow() const noexcept { return window; }

    /** Takes getSize() samples and gives as many entries, of which 0 to getSize() / 2 are the positive frequencies. */
    void forward (const float* samples, Spectrum result, bool applyWindow) noexcept;

    /** Undoes an unwindowed forward(). Only the positive frequencies count. */
    void inverse (ConstSpectrum, float* samples) noexcept;

    /** Both inverse() at the cost of one: the two real results are the real and the imaginary part of one complex transform.
        With applyWindow, each result is then multiplied by the window.
    */
    void inversePair (ConstSpectrum first, ConstSpectrum second, float* firstSamples, float* secondSamples,
                      bool applyWindow = false) noexcept;

private:
    ComplexTransform fft;
    std::vector<float> window;
    std::vector<std::complex<float>> signal, bins;
};

/** Sums the magnitudes of a spectrum in triangular bands, equally spaced along AudioSpectrumMel from 20 Hz up.

    A band too narrow to hold a bin repeats the one below. With logScale the sums are given as log10, at least -10.
    If phases is not empty it receives the phase of each band's complex sum.
*/
void buildMelSpec (ConstSpectrum, std::span<float> bands, float sampleRate, bool logScale, std::span<float> phases = {});

} // namespace tessarel
