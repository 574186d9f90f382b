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
    void processPair (FilterTopology& partner, float& sample, float& partnerSample) override;
    void setFilterParams (float cutoffHz, float resonance, float drivePercent, float slopeDb) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;
    OutputMix getOutputMix() const noexcept;
    template <size_t numLanes>
    using Lanes = std::array<OberheimFilter*, numLanes>;

    /** Runs the models of one or more channels a sample each, side by side. Their twins must be the same. */
    template <size_t numLanes>
    static void processLanes (const Lanes<numLanes>&, const std::array<float*, numLanes>& samples) noexcept;

    template <size_t numLanes>
    static std::array<double, numLanes> solveHighPass (const Lanes<numLanes>&, size_t stage,
                                                       const std::array<double, numLanes>& inputs) noexcept;
    void findTwins() noexcept;

    float cutoff = 1000, resonance = 0.707f, driveGain = 1, numStages = 1;
    StageWeights<double> weights;
    PerStage<SvfCoefficients<double>> coefficients;
    PerStage<double> wet {};
    PerStage<SvfStage<double>> stages;
    std::array<bool, maxFilterStages> isTwin {};
};

} // namespace tessarel
