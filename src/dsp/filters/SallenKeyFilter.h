#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** "Harsh": two poles behind a saturator, with a saturating feedback that rises with the input's envelope. */
class SallenKeyFilter final : public FilterTopology
{
public:
    SallenKeyFilter();

    void reset() override { poles = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drivePercent, float saturationPercent) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;
    double followFeedback (double saturatedInput) noexcept;

    float cutoff = 1000, resonance = 0.707f, driveGain = 1, saturation = 1;
    double g = 0, feedback = 0, stateLoss = 1, envelope = 0;
    StageWeights<double> weights;
    SvfStage<double> poles;
};

} // namespace tessarel
