#include "dsp/SpectralTransform.h"

#include "support/MelScale.h"

namespace tessarel
{

SpectralTransform::SpectralTransform (int size)
    : fft (juce::findHighestSetBit (juce::uint32 (size))), window (size_t (size)), signal (size_t (size)), bins (size_t (size))
{
    jassert (size >= 2 && juce::isPowerOfTwo (size));

    for (size_t i = 0; i < window.size(); ++i)
        window[i] = float (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * double (i) / size));
}

// Both directions use the complex transform: JUCE runs the real one in place, and for that FFTW allocates on every call.
void SpectralTransform::forward (const float* samples, Spectrum result, bool applyWindow) noexcept
{
    jassert (result.size() >= signal.size());

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = applyWindow ? samples[i] * window[i] : samples[i];

    fft.perform (signal.data(), result.data(), false);
}

void SpectralTransform::inverse (ConstSpectrum spectrum, float* samples) noexcept
{
    const auto nyquist = bins.size() / 2;
    jassert (spectrum.size() > nyquist);

    std::copy_n (spectrum.begin(), nyquist + 1, bins.begin());

    for (size_t bin = 1; bin < nyquist; ++bin)
        bins[bins.size() - bin] = std::conj (spectrum[bin]);

    fft.perform (bins.data(), signal.data(), true);
    std::ranges::transform (signal, samples, [] (auto sample) { return sample.real(); });
}

void SpectralTransform::inversePair (ConstSpectrum first, ConstSpectrum second, float* firstSamples, float* secondSamples) noexcept
{
    using namespace std::complex_literals;
    const auto nyquist = bins.size() / 2;
    jassert (first.size() > nyquist && second.size() > nyquist);

    // inverse() takes the real part of its result, so the imaginary parts of the lowest and the highest bin count for nothing.
    for (const auto bin : { size_t (0), nyquist })
        bins[bin] = { first[bin].real(), second[bin].real() };

    for (size_t bin = 1; bin < nyquist; ++bin)
    {
        bins[bin] = first[bin] + 1if * second[bin];
        bins[bins.size() - bin] = std::conj (first[bin]) + 1if * std::conj (second[bin]);
    }

    fft.perform (bins.data(), signal.data(), true);

    for (size_t i = 0; i < signal.size(); ++i)
    {
        firstSamples[i] = signal[i].real();
        secondSamples[i] = signal[i].imag();
    }
}

//==============================================================================
namespace
{
/** The corners of a band, in bins. */
struct Triangle
{
    float getWeight (float bin) const noexcept
    {
        return bin <= centre ? (bin - lower) / (centre - lower) : (upper - bin) / (upper - centre);
    }

    float lower, centre, upper;
};
} // namespace

void buildMelSpec (ConstSpectrum spectrum, std::span<float> bands, float sampleRate, bool logScale, std::span<float> phases)
{
    const auto numBins = int (spectrum.size() / 2);
    const auto binsPerHz = float (spectrum.size()) / sampleRate;
    const auto getCentre = [&] (size_t band) { return binsPerHz * AudioSpectrumMel.convertFrom0to1 (float (band) / float (bands.size())); };

    // The first and the last band have only one neighbour, and are symmetrical.
    Triangle triangle { 0, 2 * getCentre (0) - getCentre (1), getCentre (0) };

    for (size_t band = 0; band < bands.size(); ++band)
    {
        const auto upper = band + 1 < bands.size() ? getCentre (band + 1) : 2 * triangle.upper - triangle.centre;
        triangle = { triangle.centre, triangle.upper, upper };

        const auto firstBin = int (std::ceil (triangle.lower)), lastBin = int (std::floor (triangle.upper));

        if (lastBin < firstBin)
        {
            bands[band] = band > 0 ? bands[band - 1] : 0.0f;
            continue;
        }

        auto sum = 0.0f;
        std::complex<float> complexSum;

        for (auto bin = std::max (firstBin, 0); bin <= std::min (lastBin, numBins - 1); ++bin)
        {
            if (const auto weight = triangle.getWeight (float (bin)); weight > 0)
            {
                sum += weight * std::abs (spectrum[size_t (bin)]);
                complexSum += weight * spectrum[size_t (bin)];
            }
        }

        if (std::isnan (sum))
            sum = 0;

        bands[band] = logScale ? std::log10 (std::max (sum, 1e-10f)) : sum;

        if (band < phases.size())
            phases[band] = std::arg (complexSum);
    }
}

} // namespace tessarel
