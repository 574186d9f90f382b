#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** Identical stages chained by their low-pass outputs inside one feedback loop, which the drive closes.

    The fourth parameter is taken as a stage count, so every "Slope" gives all eight. The loop oscillates readily,
    and a soft limit on the integrators is what bounds it.
*/
class UnifiedSVF final : public FilterTopology
{
public:
    void reset() override { stages = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drive, float order) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;
    PerStage<double> solveHighPasses (double input) const noexcept;

    float cutoff = 1000, resonance = 0.707f, gain = 1, order = 1;
    size_t numStages = 1;
    double feedback = 0;
    SvfCoefficients<double> coefficients;
    StageWeights<double> weights;
    PerStage<SvfStage<double>> stages;
};

} // namespace tessarel
