#include "dsp/FFT_Frame.h"

namespace tessarel
{

namespace
{
constexpr auto pi = juce::MathConstants<float>::pi;
constexpr auto twoPi = juce::MathConstants<float>::twoPi;
} // namespace

void FFT_Frame::set_FFT_Res (size_t numSamples)
{
    if (numSamples == timeData.size())
        return;

    *this = {};
    timeData.resize (numSamples);
    spectrum.resize (numSamples);
    bins.resize (numSamples);
    mfcc.resize (numMelBands / 2);

    for (auto* bands : { &melSpectrum, &melChange, &melPhases })
        bands->resize (numMelBands);
}

void FFT_Frame::calculateSpectrum (SpectralTransform& transform)
{
    transform.forward (timeData.data(), spectrum, true);
    isClear = false;

    for (size_t k = 0; k < bins.size() / 2; ++k)
    {
        bins[k].magnitude = std::abs (spectrum[k]);
        bins[k].phase = std::arg (spectrum[k]);
    }
}

void FFT_Frame::calculateChangeFrom (const FFT_Frame& previous, int hopSamples)
{
    const auto size = bins.size();

    for (size_t k = 0; k < size / 2; ++k)
    {
        const auto before = k < previous.bins.size() ? previous.bins[k] : FFT_Bin {};
        const auto steadyAdvance = twoPi * float (k * size_t (hopSamples) % size) / float (size);
        auto& bin = bins[k];

        bin.magnitudeChange = bin.magnitude - before.magnitude;
        bin.phaseChange = std::fmod (bin.phase - before.phase + twoPi, twoPi);
        bin.phaseDeviation = (steadyAdvance - bin.phaseChange) / pi;
    }
}

void FFT_Frame::calculateMelSpectrum (float sampleRate)
{
    buildMelSpec (spectrum, melSpectrum, sampleRate, true, melPhases);
}

void FFT_Frame::calculateMelChange (const FFT_Frame& previous)
{
    if (previous.melSpectrum.size() == melSpectrum.size())
        std::ranges::transform (melSpectrum, previous.melSpectrum, melChange.begin(), std::minus {});
}

// Twice the DCT-II of the log bands: the transform of the bands and their mirror image, moved by half a sample.
void FFT_Frame::calculateMFCC (SpectralTransform& cepstrumTransform)
{
    jassert (cepstrumTransform.getSize() == cepstrumSize);

    std::array<float, cepstrumSize> mirrored;
    std::ranges::copy (melSpectrum, mirrored.begin());
    std::ranges::copy (melSpectrum, mirrored.rbegin());

    std::array<std::complex<float>, cepstrumSize> cepstrum;
    cepstrumTransform.forward (mirrored.data(), cepstrum, false);

    for (size_t k = 1; k < mfcc.size(); ++k)
        mfcc[k] = (cepstrum[k] * std::polar (1.0f, -pi * float (k) / cepstrumSize)).real();
}

} // namespace tessarel
