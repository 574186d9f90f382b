#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** Two cascades side by side: one at the cutoff, and its mirror image on the mel axis (about 800 Hz), in which a
    low-pass becomes a high-pass and a low shelf a high shelf.
*/
class MirroredCascade : public FilterTopology
{
public:
    void reset() final;
    float processSample (float input) final;
    void setFilterParams (float cutoffHz, float resonance, float drive, float slopeDb) final;
    float getMagnitudeForFrequency (float frequencyHz) const final;

protected:
    /** What a stage's output is made of. */
    struct Blend
    {
        double input = 0, direct = 1, mirrored = 1;
    };

    virtual float getBoostDb (float secondParam) const = 0;
    virtual bool shelvesResonate() const = 0;

    /** Positions are on the mel axis; top is that of the highest usable frequency. */
    virtual Blend getBlend (float cutoffPosition, float topPosition) const = 0;

    float resonance = 0.707f, stageGain = 1;

private:
    struct Side
    {
        PerStage<SvfCoefficients<double>> coefficients;
        PerStage<StageWeights<double>> weights;
        PerStage<SvfStage<double>> stages;
    };

    void computeCoefficients() final;
    PerStage<float> getStageQs() const;
    void tune (Side&, float frequencyHz, FilterType, double level, const PerStage<float>& stageQs) const;

    float cutoff = 1000, boostDb = 0, peakQ = 0.707f;
    StageLayout layout;
    PerStage<double> wet {};
    double inputLevel = 0;
    Side direct, mirrored;
};

//==============================================================================
/** "Mirror": sums the two sides. */
class MirrorSVF final : public MirroredCascade
{
    float getBoostDb (float secondParam) const override { return secondParam; }
    bool shelvesResonate() const override { return true; }
    Blend getBlend (float cutoffPosition, float topPosition) const override;
};

/** Fades from the cutoff's side to the mirrored one as the cutoff rises. */
class SkewedMirror final : public MirroredCascade
{
    float getBoostDb (float secondParam) const override { return juce::jmap (secondParam, 0.1f, 10.0f, -24.0f, 24.0f); }
    bool shelvesResonate() const override { return false; }
    Blend getBlend (float cutoffPosition, float topPosition) const override;
};

} // namespace tessarel
