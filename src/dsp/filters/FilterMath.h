#pragma once

#include "dsp/filters/FilterTypes.h"

#include <juce_dsp/juce_dsp.h>

// The arithmetic that the filter models share. tanApprox and rationalSaturate are part of their sound: do not swap in tan or tanh.

namespace tessarel
{

/** Close to tan (pi * w), for a frequency w given as a fraction of the sample rate. */
inline float tanApprox (float w) noexcept
{
    return juce::MathConstants<float>::pi * w * (1 - 0.721125f * w * w) / (1 - 4 * w * w);
}

/** An odd soft saturator: linear for small inputs, at most 0.8387 (near 1.49), then folding back towards 0. */
inline float rationalSaturate (float u) noexcept
{
    const auto square = u * u;
    return u * (square + 27) / (square * (square + 9) + 27);
}

inline double rationalSaturate (double u) noexcept
{
    return rationalSaturate (static_cast<float> (u));
}

/** tanh itself, to better than single precision, as a numerator and a positive denominator: quick for the small values that a
    solver mostly meets, and for a solver that divides by something else as well.
*/
inline std::pair<double, double> tanhAsRatio (double x) noexcept
{
    if (std::abs (x) >= 2)
        return { std::tanh (x), 1 };

    const auto square = x * x;
    return { x * (135135 + square * (17325 + square * (378 + square))), 135135 + square * (62370 + square * (3150 + 28 * square)) };
}

inline double quickTanh (double x) noexcept
{
    const auto [numerator, denominator] = tanhAsRatio (x);
    return numerator / denominator;
}

/** The first four terms of the cosine's series; good to 0.001 up to a quarter turn. */
inline float cosineSeries (float angle) noexcept
{
    const auto square = angle * angle;
    return 1 - square * (1.0f / 2 - square * (1.0f / 24 - square * (1.0f / 720)));
}

inline float powerOfTen (float exponent) noexcept
{
    return std::exp2 (3.321928f * exponent);
}
inline float gainOfDb (float levelDb) noexcept
{
    return powerOfTen (levelDb / 20);
}

template <typename Sample>
float finiteOrZero (Sample sample) noexcept
{
    const auto narrowed = static_cast<float> (sample);
    return std::isfinite (narrowed) ? narrowed : 0.0f;
}

/** The n-th root (n is limited to 1..8) of a value that is first rounded to one of 256 steps from 0.1 to 20. */
float steppedRoot (float value, int n) noexcept;

//==============================================================================
/** Applied to an integrator every sample, so that an offset cannot stay in it for ever. */
inline constexpr double integratorLeak = 0.999999;

/** g is the prewarped cutoff and k the damping, 1 / Q. */
template <typename Sample>
struct SvfCoefficients
{
    SvfCoefficients() = default;
    SvfCoefficients (Sample prewarpedCutoff, Sample damping) noexcept : g (prewarpedCutoff), k (damping), loopGain (1 / (1 + g * (g + k)))
    {}

    Sample g = 0, k = 1, loopGain = 1;
};

template <typename Sample>
struct SvfOutputs
{
    Sample lowPass, bandPass, highPass;
};

/** The two integrators of a second-order state-variable stage in trapezoidal (zero-delay) form. */
template <typename Sample>
struct SvfStage
{
    /** Advances both integrators once the high-pass signal has been solved for. */
    SvfOutputs<Sample> integrate (Sample highPass, Sample g) noexcept
    {
        const auto bandPass = g * highPass + s1;
        const auto lowPass = g * bandPass + s2;
        s1 = 2 * bandPass - s1;
        s2 = 2 * lowPass - s2;
        return { lowPass, bandPass, highPass };
    }

    SvfOutputs<Sample> processLossless (Sample input, const SvfCoefficients<Sample>& c) noexcept
    {
        return integrate ((input - s2 - (c.g + c.k) * s1) * c.loopGain, c.g);
    }

    /** The usual stage, whose second integrator leaks. */
    SvfOutputs<Sample> process (Sample input, const SvfCoefficients<Sample>& c) noexcept
    {
        const auto outputs = processLossless (input, c);
        s2 *= static_cast<Sample> (integratorLeak);
        return outputs;
    }

    void scale (Sample factor) noexcept
    {
        s1 *= factor;
        s2 *= factor;
    }

    /** Zeroes each integrator that has passed the limit or is not a number. */
    void clearBeyond (Sample limit) noexcept
    {
        for (auto* state : { &s1, &s2 })
            if (! (std::abs (*state) <= limit))
                *state = 0;
    }

    bool isWithin (Sample limit) const noexcept { return std::abs (s1) <= limit && std::abs (s2) <= limit; }

    Sample s1 = 0, s2 = 0;
};

/** The complex responses of a stage at omega, the prewarped frequency over the prewarped cutoff. */
inline SvfOutputs<std::complex<double>> svfResponse (double omega, double damping) noexcept
{
    const std::complex s (0.0, omega);
    const auto lowPass = 1.0 / (s * s + damping * s + 1.0);
    return { lowPass, s * lowPass, s * s * lowPass };
}

inline SvfOutputs<double> svfMagnitudes (double omega, double damping) noexcept
{
    const auto lowPass = 1 / std::hypot (1 - omega * omega, damping * omega);
    return { lowPass, omega * lowPass, omega * omega * lowPass };
}

//==============================================================================
/** How much of its input and of each of its outputs a stage passes on. */
template <typename Weight>
struct StageWeights
{
    template <typename Signal>
    Signal apply (Signal inputSignal, const SvfOutputs<Signal>& outputs) const noexcept
    {
        return input * inputSignal + lowPass * outputs.lowPass + bandPass * outputs.bandPass + highPass * outputs.highPass;
    }

    /** A band-pass output times the stage's damping has a peak gain of 1. */
    StageWeights withUnityBandPass (Weight damping) const noexcept { return { input, lowPass, bandPass * damping, highPass }; }

    Weight input = 0, lowPass = 0, bandPass = 0, highPass = 0;
};

/** The recipe of a filter type. The shelf and peak terms add (gain - 1) times the low-, band- or high-pass. */
struct OutputMix
{
    /** The three-way types get their centre position. */
    static OutputMix forType (FilterType) noexcept;

    /** The three-way types get a low-pass. */
    static OutputMix forSimpleType (FilterType) noexcept;

    /** The three-way types move through their responses as morph goes from 0 to 1. */
    static OutputMix forMorph (FilterType, float morph) noexcept;

    template <typename Weight>
    StageWeights<Weight> withGain (Weight gain) const noexcept
    {
        const auto boost = gain - 1;
        return { input, lowPass + lowShelf * boost, bandPass + peak * boost, highPass + highShelf * boost };
    }

    float input = 0, lowPass = 0, bandPass = 0, highPass = 0, lowShelf = 0, peak = 0, highShelf = 0;
};

//==============================================================================
inline constexpr size_t maxFilterStages = 8;
inline constexpr float slopeDbPerStage = 12;

template <typename Value>
using PerStage = std::array<Value, maxFilterStages>;

/** A Butterworth cascade of a fractional number of stages: the last one is blended in, and the Qs lie between
    those of the two nearest whole designs.
*/
struct StageLayout
{
    explicit StageLayout (float numStages = 1) noexcept;

    /** A peak is a single stage, and takes its Q from the slope: 0.707 at 12 dB to 10 at 96 dB. */
    static float peakQForSlope (float slopeDb) noexcept;

    /** The factor on each stage's Q that makes the whole cascade peak by about this much. */
    float qFactorForPeak (float peakDb) const noexcept;

    /** The gain of each stage that makes the whole cascade boost by this much. */
    float gainForBoost (float boostDb) const noexcept { return gainOfDb (boostDb / count); }

    float count;
    size_t numWhole, numActive;
    PerStage<float> q, wet;
};

} // namespace tessarel
