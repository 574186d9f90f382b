#pragma once

#include "dsp/Biquad.h"
#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** A cascade of identical textbook sections.

    Whatever its controls are called, it reads them as cutoff, Q, a gain of 0..1 and a section count, so every
    "Slope" gives all eight.
*/
class BiquadFilter final : public FilterTopology
{
public:
    BiquadFilter();

    void reset() override { sections = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float q, float drive, float order) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void computeCoefficients() override;
    float getLiftDb() const noexcept;

    float cutoff = 1000, q = 0.707f, drive = 0, order = 1;
    size_t numSections = 1;
    BiquadCoefficients coefficients;
    PerStage<BiquadState> sections;
};

} // namespace tessarel
