#include "dsp/filters/OberheimFilter.h"

namespace tessarel
{

namespace
{
constexpr float cutoffCeiling = 0.48f;
}

void OberheimFilter::setFilterParams (float cutoffHz, float resonanceAndBoostDb, float drivePercent, float slopeDb)
{
    cutoff = cutoffHz;
    resonance = resonanceAndBoostDb;
    driveGain = std::clamp (1 + 9 * drivePercent / 100, 1.0f, 20.0f);
    numStages = std::clamp (slopeDb / slopeDbPerStage, 1.0f, float (maxFilterStages));
    computeCoefficients();
}

OutputMix OberheimFilter::getOutputMix() const noexcept
{
    return type == FilterType::peak ? OutputMix { .lowPass = 1, .bandPass = -2, .highPass = 1 } : OutputMix::forType (type);
}

void OberheimFilter::computeCoefficients()
{
    const auto g = std::min (prewarp (cutoff, cutoffCeiling), 0.97f);
    const auto peakGain = gainOfDb (2.4f * std::clamp (resonance, 0.0f, 10.0f));
    const auto qFactor = steppedRoot (peakGain * juce::MathConstants<float>::sqrt2, int (numStages));

    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        const auto poleAngle = float (2 * i + 1) * juce::MathConstants<float>::pi / (4 * std::ceil (numStages));
        coefficients[i] = { g, std::max (2 * cosineSeries (poleAngle) / qFactor, 0.04f) };
        wet[i] = std::clamp (numStages - float (i), 0.0f, 1.0f);
    }

    weights = getOutputMix().withGain<double> (gainOfDb (resonance / numStages));
    findTwins();
}

// Newton's method on highPass = input - lowPass - tanh (k * bandPass), bisecting when a step leaves the bracket. Each lane is one
// channel's model. Their sums do not depend on each other, so side by side one lane's work fills the time that the other waits for
// its division; each lane still does exactly what it would alone.
template <size_t numLanes>
std::array<double, numLanes> OberheimFilter::solveHighPass (const Lanes<numLanes>& lanes, size_t stage,
                                                            const std::array<double, numLanes>& inputs) noexcept
{
    constexpr int maxNewtonSteps = 4;
    constexpr double lastUsefulStep = 3e-4; // the one after it would be lost in single precision

    struct Solve
    {
        double g, k, s1, openLoop, linearEstimate, highPass, lower, upper;
        bool isSolving;
    };

    std::array<Solve, numLanes> solves;

    for (size_t lane = 0; lane < numLanes; ++lane)
    {
        const auto [s1, s2] = lanes[lane]->stages[stage];
        const auto& c = lanes[lane]->coefficients[stage];
        const auto openLoop = inputs[lane] - (c.g * s1 + s2);
        const auto linearEstimate = openLoop * c.loopGain;
        solves[lane] = { c.g, c.k, s1, openLoop, linearEstimate, linearEstimate, linearEstimate - 2, linearEstimate + 2, true };
    }

    for (int i = 0; i < maxNewtonSteps && std::ranges::any_of (solves, &Solve::isSolving); ++i)
    {
        for (auto& [g, k, s1, openLoop, linearEstimate, highPass, lower, upper, isSolving] : solves)
        {
            if (! isSolving)
                continue;

            // tanh as a ratio, so that the step takes a single division; the error is scaled by the ratio's positive denominator
            const auto [n, d] = tanhAsRatio (k * (g * highPass + s1));
            const auto scaledError = (highPass * (1 + g * g) - openLoop) * d + n;
            const auto step = scaledError * d / ((1 + g * g) * d * d + (d * d - n * n) * g * k);

            (scaledError > 0 ? upper : lower) = highPass;
            highPass -= std::clamp (step, -0.25, 0.25);

            // An exact solution sits on the bracket's edge, and must not be bisected away.
            if (std::abs (step) < lastUsefulStep)
                isSolving = false;
            else if (highPass >= upper || highPass <= lower)
                highPass = (lower + upper) / 2;
        }
    }

    std::array<double, numLanes> highPasses;

    for (size_t lane = 0; lane < numLanes; ++lane)
        highPasses[lane] = std::isfinite (solves[lane].highPass) ? solves[lane].highPass : solves[lane].linearEstimate;

    return highPasses;
}

// Stages beyond the slope all take what the last heard stage gives, and all have the least damping. So from a reset on they
// move as one, and a stage that is the twin of the one before it need neither solve nor integrate: it takes the state of the one
// before it here, when the coefficients change, since it would have done all the same sums. Twins stay twins until then.
void OberheimFilter::findTwins() noexcept
{
    for (size_t i = 1; i < maxFilterStages; ++i)
        if (isTwin[i])
            stages[i] = stages[i - 1];

    for (size_t i = 1; i < maxFilterStages; ++i)
    {
        const auto &state = stages[i], &previous = stages[i - 1];
        const auto &c = coefficients[i], &p = coefficients[i - 1];
        isTwin[i] = wet[i - 1] <= 0 && wet[i] <= 0 && state.s1 == previous.s1 && state.s2 == previous.s2 && c.g == p.g && c.k == p.k
                    && c.loopGain == p.loopGain;
    }
}

void OberheimFilter::reset()
{
    stages = {};
    findTwins();
}

float OberheimFilter::processSample (float input)
{
    processLanes<1> ({ this }, { &input });
    return input;
}

void OberheimFilter::processPair (FilterTopology& partner, float& sample, float& partnerSample)
{
    auto* other = dynamic_cast<OberheimFilter*> (&partner);

    // The lanes share one pass over the stages, so they must spare the same ones.
    if (other == nullptr || other == this || other->isTwin != isTwin)
        return FilterTopology::processPair (partner, sample, partnerSample);

    processLanes<2> ({ this, other }, { &sample, &partnerSample });
}

template <size_t numLanes>
void OberheimFilter::processLanes (const Lanes<numLanes>& lanes, const std::array<float*, numLanes>& samples) noexcept
{
    std::array<double, numLanes> signals, makeups, inputs;

    for (size_t lane = 0; lane < numLanes; ++lane)
    {
        makeups[lane] = 1 + 0.15f * (lanes[lane]->driveGain - 1);
        signals[lane] = *samples[lane];
    }

    // Stages beyond the slope run unheard, so that they are in step when it rises.
    for (size_t i = 0; i < maxFilterStages; ++i)
    {
        if (lanes[0]->isTwin[i])
            continue;

        for (size_t lane = 0; lane < numLanes; ++lane)
            inputs[lane] = 0.75 * rationalSaturate (signals[lane] * lanes[lane]->driveGain);

        const auto highPasses = solveHighPass (lanes, i, inputs);

        for (size_t lane = 0; lane < numLanes; ++lane)
        {
            auto& filter = *lanes[lane];
            const auto outputs = filter.stages[i].integrate (highPasses[lane], filter.coefficients[i].g);
            filter.stages[i].scale (integratorLeak);

            if (filter.wet[i] > 0)
                signals[lane] += filter.wet[i] * (makeups[lane] * filter.weights.apply (signals[lane], outputs) - signals[lane]);
        }
    }

    for (size_t lane = 0; lane < numLanes; ++lane)
        *samples[lane] = finiteOrZero (signals[lane]);
}

// Drawn without the drive and the shelf gain: a shelf shows as a low-pass.
float OberheimFilter::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto isDrawnAsHeard = type <= FilterType::notch || type == FilterType::peak;
    const auto drawn = (isDrawnAsHeard ? getOutputMix() : OutputMix::forType (FilterType::lowPass)).withGain (1.0);
    const auto omega = prewarpExactly (frequencyHz) / prewarpExactly (limitFrequency (cutoff, cutoffCeiling));
    auto magnitude = 1.0;

    for (size_t i = 0; i < size_t (std::ceil (numStages)); ++i)
        magnitude *= std::abs (drawn.apply ({ 1.0 }, svfResponse (omega, coefficients[i].k)));

    return finiteOrZero (magnitude);
}

} // namespace tessarel
