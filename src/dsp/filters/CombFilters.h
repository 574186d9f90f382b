#pragma once

#include "dsp/Biquad.h"
#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** What the two feedback combs share: a delay of one period of their pitch, and a 20 Hz high-pass for the loop. */
class TunedComb : public FilterTopology
{
public:
    void prepare (const juce::dsp::ProcessSpec&) final;
    void reset() final;

protected:
    /** A jump of more than 6 % silences the loop, which would otherwise chirp. */
    void setTargetPitch (float frequencyHz);

    virtual void resetLoopFilter() = 0;

    /** Each sample is one read, then one write. */
    float readDelay (float delayInSamples);
    void writeDelay (float sample) { delayLine.pushSample (0, sample); }

    float blockDC (float sample) noexcept { return float (dcBlocker.process (dcBlockerCoefficients, sample)); }

    /** The magnitude of a bare loop with this gain and delay. */
    double getLoopMagnitude (float frequencyHz, float loopGain, float delayInSamples) const;

    float periodSamples = 100;

private:
    void computeCoefficients() final;

    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd> delayLine;
    BiquadCoefficients dcBlockerCoefficients;
    BiquadState dcBlocker;
};

//==============================================================================
/** A comb tuned by the cutoff and damped by a one-pole low-pass. It ignores the type, and its drive and brightness
    are full at 10.
*/
class CombResonator final : public TunedComb
{
public:
    CombResonator();

    float processSample (float input) override;
    void setFilterParams (float pitchHz, float resonance, float drive, float brightness) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void resetLoopFilter() override { dampingState = 0; }

    float inputGain = 1, feedback = 0.5f, dampingCoefficient = 1, loopFilterDelay = 0, dampingState = 0;
};

//==============================================================================
/** "Metallic": a comb tuned over seven octaves by its fourth parameter, with a state-variable filter in the loop. */
class AdvancedComb final : public TunedComb
{
public:
    AdvancedComb();

    float processSample (float input) override;
    void setFilterParams (float cutoffHz, float tonePercent, float shapeOrBoostDb, float tuning) override;
    float getMagnitudeForFrequency (float frequencyHz) const override;

private:
    void resetLoopFilter() override { loopFilter = {}; }

    float toneFeedback = 0.5f, feedback = 0.5f, loopFilterDelay = 0;
    SvfCoefficients<double> coefficients;
    StageWeights<double> weights;
    SvfStage<double> loopFilter;
};

} // namespace tessarel
