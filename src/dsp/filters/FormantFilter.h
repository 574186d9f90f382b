#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** "Formant": four band-passes in parallel on the formants of a vowel, shifted together by the cutoff.

    The fourth parameter picks the vowel, 0..4, so every "Slope" gives the last one. The drive is the output level,
    full at 1 and silent at 0. The type is ignored.
*/
class FormantFilter final : public FilterTopology
{
public:
    static constexpr size_t numFormants = 4;

    void reset() override { bands = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float level, float vowel) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;

    float damping = 1;
    std::array<float, numFormants> frequenciesHz {}, levels {};
    std::array<SvfCoefficients<double>, numFormants> coefficients;
    std::array<SvfStage<double>, numFormants> bands;
};

} // namespace tessarel
