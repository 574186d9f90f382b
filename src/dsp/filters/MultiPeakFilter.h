#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** "Harmonic": four resonant sections in parallel, tuned to a major chord over the cutoff.

    It reads its fourth parameter as the gain of the peak type, 0..10, so every "Slope" gives the full 24 dB.
*/
class MultiPeakFilter final : public FilterTopology
{
public:
    void reset() override { sections = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drive, float peakAmount) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    static constexpr std::array chordRatios { 1.0f, 1.25f, 1.5f, 2.0f };

    void computeCoefficients() override;
    double combine (double input, double sumOfSections) const noexcept;

    float cutoff = 1000, damping = 1, driveGain = 1, peakGain = 1;
    StageWeights<double> weights;
    std::array<SvfCoefficients<double>, chordRatios.size()> coefficients;
    std::array<SvfStage<double>, chordRatios.size()> sections;
};

} // namespace tessarel
