#include "dsp/SpectralTransform.h"

#include "support/MelScale.h"

#if JUCE_DSP_USE_STATIC_FFTW
#include <fftw3.h>
#endif

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>
#endif

namespace tessarel
{
#if JUCE_DSP_USE_STATIC_FFTW
namespace
{
// Before any thread can plan: JUCE's transforms plan under a lock of their own, and these under none.
const auto planningIsThreadSafe = []
{
    fftwf_make_planner_thread_safe();
    return true;
}();

struct FreeWithFFTW
{
    void operator() (fftwf_complex* data) const noexcept { fftwf_free (data); }
};
} // namespace

struct ComplexTransform::Plans
{
    explicit Plans (int size)
        : input (fftwf_alloc_complex (size_t (size))), output (fftwf_alloc_complex (size_t (size))),
          forward (fftwf_plan_dft_1d (size, input.get(), output.get(), FFTW_FORWARD, FFTW_ESTIMATE)),
          backward (fftwf_plan_dft_1d (size, input.get(), output.get(), FFTW_BACKWARD, FFTW_ESTIMATE))
    {}

    ~Plans()
    {
        fftwf_destroy_plan (forward);
        fftwf_destroy_plan (backward);
    }

    std::unique_ptr<fftwf_complex[], FreeWithFFTW> input, output;
    fftwf_plan forward, backward;
};

ComplexTransform::ComplexTransform (int order) : size (1 << order), plans (std::make_unique<Plans> (size))
{
    juce::ignoreUnused (planningIsThreadSafe);
}

ComplexTransform::~ComplexTransform() = default;

void ComplexTransform::perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept
{
    auto* in = reinterpret_cast<fftwf_complex*> (const_cast<std::complex<float>*> (input));
    auto* out = reinterpret_cast<fftwf_complex*> (output);
    const auto plan = inverse ? plans->backward : plans->forward;

    // A plan may run only on data aligned as the data it was made for was; other data goes through that.
    const auto isAlignedAsPlanned = [] (fftwf_complex* data, fftwf_complex* planned)
    { return fftwf_alignment_of (reinterpret_cast<float*> (data)) == fftwf_alignment_of (reinterpret_cast<float*> (planned)); };

    if (in != out && isAlignedAsPlanned (in, plans->input.get()) && isAlignedAsPlanned (out, plans->output.get()))
    {
        fftwf_execute_dft (plan, in, out);
    }
    else
    {
        std::copy_n (input, size, reinterpret_cast<std::complex<float>*> (plans->input.get()));
        fftwf_execute (plan);
        std::copy_n (reinterpret_cast<const std::complex<float>*> (plans->output.get()), size, output);
    }

    if (inverse)
        juce::FloatVectorOperations::multiply (reinterpret_cast<float*> (output), 1.0f / float (size), 2 * size);
}
#else
ComplexTransform::ComplexTransform (int order) : size (1 << order), fft (order) {}

ComplexTransform::~ComplexTransform() = default;

void ComplexTransform::perform (const std::complex<float>* input, std::complex<float>* output, bool inverse) const noexcept
{
    fft.perform (input, output, inverse);
}
#endif

//==============================================================================
namespace
{
/** Each sample, times its weight where there are weights, as the real part of a complex value whose imaginary part is 0. */
void interleave (const float* samples, const float* weights, float* pairs, size_t size) noexcept
{
    size_t i = 0;

#if JUCE_USE_SSE_INTRINSICS
    for (const auto zero = _mm_setzero_ps(); i + 4 <= size; i += 4)
    {
        auto values = _mm_loadu_ps (samples + i);

        if (weights != nullptr)
            values = _mm_mul_ps (values, _mm_loadu_ps (weights + i));

        _mm_storeu_ps (pairs + 2 * i, _mm_unpacklo_ps (values, zero));
        _mm_storeu_ps (pairs + 2 * i + 4, _mm_unpackhi_ps (values, zero));
    }
#endif

    for (; i < size; ++i)
    {
        pairs[2 * i] = weights != nullptr ? samples[i] * weights[i] : samples[i];
        pairs[2 * i + 1] = 0;
    }
}

/** The real and the imaginary parts of complex values apart, each times its weight where there are weights. */
void deinterleave (const float* pairs, const float* weights, float* reals, float* imaginaries, size_t size) noexcept
{
    size_t i = 0;

#if JUCE_USE_SSE_INTRINSICS
    for (; i + 4 <= size; i += 4)
    {
        const auto low = _mm_loadu_ps (pairs + 2 * i), high = _mm_loadu_ps (pairs + 2 * i + 4);
        auto re = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0)), im = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));

        if (weights != nullptr)
        {
            const auto weight = _mm_loadu_ps (weights + i);
            re = _mm_mul_ps (re, weight);
            im = _mm_mul_ps (im, weight);
        }

        _mm_storeu_ps (reals + i, re);
        _mm_storeu_ps (imaginaries + i, im);
    }
#endif

    for (; i < size; ++i)
    {
        reals[i] = weights != nullptr ? pairs[2 * i] * weights[i] : pairs[2 * i];
        imaginaries[i] = weights != nullptr ? pairs[2 * i + 1] * weights[i] : pairs[2 * i + 1];
    }
}

/** For each bin from 1 to below the Nyquist bin: first + i second, and conj (first) + i conj (second) in the mirror bin, worked
    out as std::complex multiplies by i: its products by 0 stay, as they give zeros their signs.
*/
void pairUp (const float* first, const float* second, float* pairs, size_t size) noexcept
{
    const auto nyquist = size / 2;
    size_t bin = 1;

#if JUCE_USE_SSE_INTRINSICS
    // Two bins at a time: (re, im, re, im) of each spectrum.
    const auto zero = _mm_setzero_ps();
    const auto realSigns = _mm_castsi128_ps (_mm_set_epi32 (0, int (0x80000000), 0, int (0x80000000)));
    const auto imaginarySigns = _mm_castsi128_ps (_mm_set_epi32 (int (0x80000000), 0, int (0x80000000), 0));

    for (; bin + 2 <= nyquist; bin += 2)
    {
        const auto ours = _mm_loadu_ps (first + 2 * bin), other = _mm_loadu_ps (second + 2 * bin);
        const auto swapped = _mm_shuffle_ps (other, other, _MM_SHUFFLE (2, 3, 0, 1)); // (im, re) of each
        const auto iTimesOther = _mm_add_ps (_mm_mul_ps (zero, other), _mm_xor_ps (swapped, realSigns));
        _mm_storeu_ps (pairs + 2 * bin, _mm_add_ps (ours, iTimesOther));

        const auto iTimesConjugate = _mm_add_ps (_mm_mul_ps (zero, _mm_xor_ps (other, imaginarySigns)), swapped);
        const auto mirrored = _mm_add_ps (_mm_xor_ps (ours, imaginarySigns), iTimesConjugate);
        _mm_storeu_ps (pairs + 2 * (size - bin - 1), _mm_shuffle_ps (mirrored, mirrored, _MM_SHUFFLE (1, 0, 3, 2)));
    }
#endif

    for (; bin < nyquist; ++bin)
    {
        const auto re = first[2 * bin], im = first[2 * bin + 1], otherRe = second[2 * bin], otherIm = second[2 * bin + 1];
        pairs[2 * bin] = re + (0.0f * otherRe - otherIm);
        pairs[2 * bin + 1] = im + (0.0f * otherIm + otherRe);
        pairs[2 * (size - bin)] = re + (0.0f * otherRe + otherIm);
        pairs[2 * (size - bin) + 1] = -im + (0.0f * -otherIm + otherRe);
    }
}
} // namespace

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

    interleave (samples, applyWindow ? window.data() : nullptr, reinterpret_cast<float*> (signal.data()), signal.size());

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

void SpectralTransform::inversePair (ConstSpectrum first, ConstSpectrum second, float* firstSamples, float* secondSamples,
                                     bool applyWindow) noexcept
{
    const auto nyquist = bins.size() / 2;
    jassert (first.size() > nyquist && second.size() > nyquist);

    // inverse() takes the real part of its result, so the imaginary parts of the lowest and the highest bin count for nothing.
    for (const auto bin : { size_t (0), nyquist })
        bins[bin] = { first[bin].real(), second[bin].real() };

    pairUp (reinterpret_cast<const float*> (first.data()), reinterpret_cast<const float*> (second.data()),
            reinterpret_cast<float*> (bins.data()), bins.size());

    fft.perform (bins.data(), signal.data(), true);

    deinterleave (reinterpret_cast<const float*> (signal.data()), applyWindow ? window.data() : nullptr, firstSamples, secondSamples,
                  signal.size());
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
