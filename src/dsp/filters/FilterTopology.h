#pragma once

#include "dsp/filters/FilterTypes.h"

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{
class CleanSVF;

/** The base of the filter models. One instance filters one channel, a sample at a time, on one thread.

    The owner calls prepare(), setFilterType() and setFilterParams(), in that order, before the first sample.
    Only construction and prepare() allocate.
*/
class FilterTopology
{
public:
    /** How a model wants one of its four parameters shown. */
    struct ParamMeta
    {
        const char* name;
        float minValue, maxValue, defaultValue;
        float midPoint; // the value at the centre of the control's travel; negative for a linear control
        const char* units;
    };

    static constexpr int numParams = 4;

    virtual ~FilterTopology() = default;

    virtual void prepare (const juce::dsp::ProcessSpec&);
    virtual void reset() = 0;
    virtual float processSample (float input) = 0;

    /** A sample each for this model and for the other channel's, which is of the same kind. A model whose sums form one long
        chain may run the two chains side by side; either way each comes out as processSample() would make it.
    */
    virtual void processPair (FilterTopology& partner, float& sample, float& partnerSample)
    {
        sample = processSample (sample);
        partnerSample = partner.processSample (partnerSample);
    }

    /** processPair() over a run of samples in which no parameter moves. */
    virtual void processPairBlock (FilterTopology& partner, float* samples, float* partnerSamples, size_t numSamples)
    {
        for (size_t i = 0; i < numSamples; ++i)
            processPair (partner, samples[i], partnerSamples[i]);
    }

    /** Takes effect in full with the next setFilterParams(). */
    virtual void setFilterType (FilterType newType) { type = newType; }

    /** The last three are in the units of getParamMeta (1..3); the names here are only their most common roles. */
    virtual void setFilterParams (float cutoffHz, float resonance, float drive, float order) = 0;

    /** Some models spare work by following some parameters only now and then. This makes the next
        setFilterParams() apply them all.
    */
    virtual void requestSlowUpdate() {}

    /** The linear magnitude to draw, at the prepared rate. It leaves out whatever is not linear. */
    virtual float getMagnitudeForFrequency (float frequencyHz) const = 0;

    virtual bool supportsMorphTypes() const { return false; }

    /** This model as a linear cascade, or null: what a dynamic_cast would give, without its cost on the audio thread. */
    virtual CleanSVF* asCleanSVF() noexcept { return nullptr; }

    const ParamMeta& getParamMeta (FilterType forType, int index) const;

    /** 0 for the model of the left channel, 1 for the right. */
    float channelPosition = 0;

protected:
    using ParamSet = std::array<ParamMeta, numParams>;

    static constexpr float linear = -1;
    static constexpr float lowestCutoffHz = 20;

    static constexpr ParamMeta percentParam (const char* name, float defaultValue) { return { name, 0, 100, defaultValue, linear, "%" }; }

    /** Brings the coefficients in line with the stored parameters and the sample rate. */
    virtual void computeCoefficients() = 0;

    /** Keeps a frequency between 20 Hz and a fraction of the sample rate. */
    float limitFrequency (float frequencyHz, float ceiling) const noexcept
    {
        return frequencyHz > lowestCutoffHz ? std::min (frequencyHz, ceiling * sampleRate) : lowestCutoffHz;
    }

    /** The integrator gain that tunes a stage to the limited frequency. */
    float prewarp (float frequencyHz, float ceiling) const noexcept;

    /** For drawing: a frequency on the axis of prewarp(), and the same with the exact tangent. */
    double prewarpQuery (float frequencyHz) const noexcept;
    double prewarpExactly (float frequencyHz) const noexcept;

    FilterType type = FilterType::lowPass;
    float sampleRate = 44100;

    ParamSet standardParams { { { "Cutoff", 20, 20000, 1000, 2000, "Hz" },
                                { "Res", 0.01f, 10, 0.707f, 2, "" },
                                percentParam ("Drive", 0),
                                { "Slope", 12, 96, 12, linear, "dB" } } };

    ParamSet boostParams { { standardParams[0], { "Boost", -24, 24, 0, 0, "dB" }, percentParam ("Shape", 0), standardParams[3] } };
};

} // namespace tessarel
