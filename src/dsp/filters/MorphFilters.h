#pragma once

#include "dsp/filters/CascadedSVF.h"

// The two models that offer the three-way types.

namespace tessarel
{

/** "Morph": the linear cascade, whose third parameter moves through the three responses. */
class MorphFilter final : public CleanSVF
{
public:
    MorphFilter();

    float getMagnitudeForFrequency (float frequencyHz) const override;
    bool supportsMorphTypes() const override { return true; }

private:
    void setDrive (float percent) override { morph = percent / 100; }
    bool isSingleStagePeak() const override { return false; }
    OutputMix getOutputMix() const override { return OutputMix::forMorph (type, morph); }
    PerStage<float> getDampings() const override;

    float morph = 0;
};

//==============================================================================
/** "Metamorph": the cutoff itself moves through the three responses, between about 150 Hz and 3.6 kHz. */
class MetamorphFilter final : public FilterTopology
{
public:
    void reset() override { stages = {}; }
    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float resonance, float drive, float slopeDb) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;
    bool supportsMorphTypes() const override { return true; }

private:
    void computeCoefficients() override;

    float cutoff = 1000, resonance = 0.707f, shape = 0, stageGain = 1;
    StageLayout layout;
    OutputMix mix;
    StageWeights<double> weights;
    PerStage<SvfCoefficients<double>> coefficients;
    PerStage<SvfStage<double>> stages;
};

} // namespace tessarel
