#include "dsp/filters/BiquadFilter.h"

namespace tessarel
{

namespace
{
constexpr float fullGainDb = 24;
constexpr float leastQ = 0.01f;
} // namespace

BiquadFilter::BiquadFilter()
{
    standardParams[0].name = boostParams[0].name = "Freq";
    standardParams[1].name = "Q";
    standardParams[2] = { "Gain", -24, 24, 0, 0, "dB" };
    boostParams[2] = standardParams[1];
}

void BiquadFilter::setFilterParams (float cutoffHz, float newQ, float newDrive, float newOrder)
{
    cutoff = cutoffHz;
    q = std::max (newQ, leastQ);
    drive = std::clamp (newDrive, 0.0f, 1.0f);
    order = std::clamp (newOrder, 1.0f, float (maxFilterStages));
    computeCoefficients();
}

void BiquadFilter::computeCoefficients()
{
    const auto boostDb = (2 * drive - 1) * fullGainDb;

    numSections = size_t (std::ceil (order));
    coefficients = designBiquad (type, sampleRate, limitFrequency (cutoff, 0.48f), q, gainOfDb (boostDb / order));
    coefficients.applyGain (gainOfDb (getLiftDb() / order));
}

// The gain of the whole cascade, held back so that it and the resonant peak together stay within 24 dB.
float BiquadFilter::getLiftDb() const noexcept
{
    if (type == FilterType::bandPass || type == FilterType::notch)
        return drive * fullGainDb;

    if (type != FilterType::lowPass && type != FilterType::highPass)
        return 0;

    const auto peakDb = q > 0.707f ? 20 * order * std::log10 (q) : 0.0f;
    return std::min (drive * fullGainDb, fullGainDb - peakDb);
}

float BiquadFilter::processSample (float input)
{
    double signal = input;

    for (size_t i = 0; i < numSections; ++i)
        signal = sections[i].process (coefficients, signal);

    return float (signal);
}

float BiquadFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    if (frequencyHz <= 0)
        return type == FilterType::lowPass || type == FilterType::lowShelf ? 1.0f : 0.0f;

    const auto sectionMagnitude = coefficients.getMagnitudeForFrequency (std::min (frequencyHz, sampleRate / 2), sampleRate);
    const double wholeSections = std::floor (order);
    return float (std::pow (sectionMagnitude, wholeSections) * std::lerp (1.0, sectionMagnitude, order - wholeSections));
}

} // namespace tessarel
