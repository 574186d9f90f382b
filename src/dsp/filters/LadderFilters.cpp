#include "dsp/filters/LadderFilters.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;

template <typename Signal>
SvfOutputs<Signal> fourPoleOutputs (const std::array<Signal, 5>& taps) noexcept
{
    return { .lowPass = taps[4],
             .bandPass = 4.0 * taps[2] - 8.0 * taps[3] + 4.0 * taps[4],
             .highPass = taps[0] - 4.0 * taps[1] + 6.0 * taps[2] - 4.0 * taps[3] + taps[4] };
}
} // namespace

TransistorLadder::TransistorLadder (Voicing voicingToUse) : voicing (voicingToUse)
{
    boostParams[2] = percentParam ("Drive", 50);
    boostParams[3] = percentParam ("Shape", 50);
}

void TransistorLadder::setFilterParams (float cutoffHz, float resonanceOrBoostDb, float drivePercent, float slopeDbOrShape)
{
    const auto resonance = isBoostType (type) ? 0.707f : resonanceOrBoostDb;
    const auto numPolesHeard = std::clamp (slopeDbOrShape / slopeDbPerStage, 1.0f, float (numPoles));

    cutoff = cutoffHz;
    feedback = voicing.maxFeedback * juce::square (resonance / 10);
    driveGain = juce::jmap (drivePercent / 100, 1.0f, voicing.maxDriveGain);
    outputGain = voicing.restoresLevel ? 1 + feedback : 1;
    shape = slopeDbOrShape / 100;

    for (size_t i = 0; i < numPoles; ++i)
        tapLevels[i] = std::max (1 - std::abs (numPolesHeard - float (i + 1)), 0.0f);

    if (type == FilterType::shelfPeakShelf)
        weights = { .input = 1 };
    else
        weights = OutputMix::forSimpleType (type).withGain<double> (isBoostType (type) ? gainOfDb (resonanceOrBoostDb) : 1);

    computeCoefficients();
}

void TransistorLadder::computeCoefficients()
{
    g = prewarp (cutoff, cutoffCeiling);
}

// A trace of noise, more with feedback and with level, as in the circuit.
double TransistorLadder::addNoise (double sample) noexcept
{
    noiseSeed = noiseSeed * 1103515245u + 12345u;

    const auto noise = (noiseSeed & 0x7fffffffu) * 0x1p-31 - 0.5;
    return sample + noise * (1e-6 * feedback + 1e-5 * (1 + 0.2 * driveGain) * std::abs (sample));
}

// Newton's method on output = transfer * (input - saturate (feedback * output)) + ringing, bisecting when a step
// leaves the bracket.
double TransistorLadder::solveLastStage (double input) const noexcept
{
    const auto poleGain = 1 / (1 + g);
    const auto transfer = juce::square (juce::square (g * poleGain));
    auto ringing = 0.0;

    for (const auto state : stageStates)
        ringing = (g * ringing + state) * poleGain;

    auto output = ringing, lower = ringing - 2, upper = ringing + 2;

    for (int i = 0; i < voicing.maxNewtonSteps && upper - lower >= 1e-10; ++i)
    {
        const auto fedBack = rationalSaturate (std::clamp (feedback * output, -20.0, 20.0));
        const auto error = output - transfer * (input - fedBack) - ringing;

        if (std::abs (error) < voicing.tolerance)
            break;

        (error >= 0 ? upper : lower) = output;
        output -= std::clamp (error / (1 + transfer * feedback * (1 - fedBack * fedBack)), -0.25, 0.25);

        if (output > upper || output < lower)
            output = (lower + upper) / 2;
    }

    return std::isfinite (output) ? output : ringing;
}

// "Shape" fades the boosted band from one pole to four.
template <typename Signal>
Signal TransistorLadder::boost (Signal input, Signal inputLessFirstStage, const Taps<Signal>& taps) const noexcept
{
    const auto onePole = weights.apply (input, { taps[1], 2.0 * (taps[1] - taps[2]), inputLessFirstStage });
    return (1 - shape) * onePole + shape * weights.apply (input, fourPoleOutputs (taps));
}

float TransistorLadder::processSample (float input)
{
    if (! std::isfinite (stageStates.back()))
        reset();

    const double dry = input;
    const auto driven = addNoise (0.75 * rationalSaturate (driveGain * input));
    const auto poleGain = 1 / (1 + g);

    Taps<double> taps { driven - rationalSaturate (feedback * solveLastStage (driven)) };

    for (size_t i = 0; i < numPoles; ++i)
    {
        taps[i + 1] = (g * taps[i] + stageStates[i]) * poleGain;
        stageStates[i] = (2 * taps[i + 1] - stageStates[i]) * integratorLeak;
    }

    if (isBoostType (type))
        return finiteOrZero (outputGain * boost (dry, dry - taps[1], taps));

    taps.back() = weights.apply (dry, fourPoleOutputs (taps));
    return finiteOrZero (outputGain * std::inner_product (tapLevels.begin(), tapLevels.end(), taps.begin() + 1, 0.0));
}

float TransistorLadder::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    const auto pole = 1.0 / std::complex (1.0, omega);

    Taps<std::complex<double>> taps { 1.0 / (1.0 + double (feedback) * juce::square (pole * pole)) };

    for (size_t i = 0; i < numPoles; ++i)
        taps[i + 1] = taps[i] * pole;

    auto magnitude = 0.0;

    if (isBoostType (type))
    {
        magnitude = std::abs (boost ({ 1.0 }, taps[0] - taps[1], taps));
    }
    else
    {
        taps.back() = weights.apply ({ 1.0 }, fourPoleOutputs (taps));

        for (size_t i = 0; i < numPoles; ++i)
            magnitude += tapLevels[i] * std::abs (taps[i + 1]);
    }

    constexpr auto highestDrawn = 16.0;
    return finiteOrZero (voicing.restoresLevel ? std::min (outputGain * magnitude, highestDrawn) : magnitude);
}

} // namespace tessarel
