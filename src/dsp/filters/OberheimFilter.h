#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** A cascade of state-variable stages, each with a driven, soft-clipped input and a saturating damping path. */
class OberheimFilter final : public FilterTopology
{
public:
    void reset() override;
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drivePercent, float slopeDb) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;
    OutputMix getOutputMix() const noexcept;
    double solveHighPass (size_t stage, double input) const noexcept;
    void findTwins() noexcept;

    float cutoff = 1000, resonance = 0.707f, driveGain = 1, numStages = 1;
    StageWeights<double> weights;
    PerStage<SvfCoefficients<double>> coefficients;
    PerStage<double> wet {};
    PerStage<SvfStage<double>> stages;
    std::array<bool, maxFilterStages> isTwin {};
};

} // namespace tessarel
