#pragma once

#include "dsp/filters/FilterTypes.h"

#include <juce_dsp/juce_dsp.h>

namespace tessarel
{

/** JUCE's section designs, in the form that allocates nothing. */
using BiquadDesign = juce::dsp::IIR::ArrayCoefficients<double>;

/** A second-order section as a plain value, so that the audio thread can redesign it. Passes audio through until designed. */
struct BiquadCoefficients
{
    BiquadCoefficients() = default;

    /** Takes b0, b1, b2, a0, a1, a2, as BiquadDesign returns them. */
    BiquadCoefficients (const std::array<double, 6>& design) noexcept
        : b0 (design[0] / design[3]), b1 (design[1] / design[3]), b2 (design[2] / design[3]), a1 (design[4] / design[3]),
          a2 (design[5] / design[3])
    {}

    void applyGain (double gain) noexcept
    {
        b0 *= gain;
        b1 *= gain;
        b2 *= gain;
    }

    double getMagnitudeForFrequency (double frequencyHz, double sampleRate) const noexcept
    {
        const auto delay = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequencyHz / sampleRate);
        return std::abs ((b0 + delay * (b1 + delay * b2)) / (1.0 + delay * (a1 + delay * a2)));
    }

    bool operator== (const BiquadCoefficients&) const = default;

    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

/** The textbook section of a type; a low-pass for a type that has none. The gain counts for shelves and peaks. */
BiquadCoefficients designBiquad (FilterType, double sampleRate, double frequencyHz, double q, double gain = 1) noexcept;

/** A section designed at or above half the sample rate is unstable. */
inline double limitDesignFrequency (double frequencyHz, double sampleRate) noexcept
{
    return std::min (frequencyHz, 0.49 * sampleRate);
}

/** One channel's memory of a section, in transposed direct form II. */
struct BiquadState
{
    double process (const BiquadCoefficients& c, double input) noexcept
    {
        const auto output = c.b0 * input + z1;
        z1 = c.b1 * input + z2 - c.a1 * output;
        z2 = c.b2 * input - c.a2 * output;
        return output;
    }

    double z1 = 0, z2 = 0;
};

} // namespace tessarel
