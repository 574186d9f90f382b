#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** A two-pole low-pass with feedback around a driven waveshaper. It ignores the type and the slope. */
class Korg35Filter final : public FilterTopology
{
public:
    void reset() override { poles = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drive, float) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;

    float cutoff = 1000;
    double g = 0, feedback = 0, driveGain = 1, makeup = 1;
    SvfStage<double> poles;
};

} // namespace tessarel
