#include "dsp/filters/FilterTopology.h"

#include "dsp/filters/FilterMath.h"

namespace tessarel
{

namespace
{
constexpr float queryCeiling = 0.499f;
}

void FilterTopology::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0);

    sampleRate = float (spec.sampleRate);
    computeCoefficients();
    reset();
}

const FilterTopology::ParamMeta& FilterTopology::getParamMeta (FilterType forType, int index) const
{
    return (isBoostType (forType) ? boostParams : standardParams).at (size_t (index));
}

float FilterTopology::prewarp (float frequencyHz, float ceiling) const noexcept
{
    return tanApprox (limitFrequency (frequencyHz, ceiling) / sampleRate);
}

double FilterTopology::prewarpQuery (float frequencyHz) const noexcept
{
    return prewarp (frequencyHz, queryCeiling);
}

double FilterTopology::prewarpExactly (float frequencyHz) const noexcept
{
    return std::tan (juce::MathConstants<double>::pi * std::min (frequencyHz / sampleRate, queryCeiling));
}

} // namespace tessarel
