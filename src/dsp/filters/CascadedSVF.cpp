#include "dsp/filters/CascadedSVF.h"

namespace tessarel
{

namespace
{
constexpr int pushesPerSlowUpdate = 64;
constexpr float leastDamping = 0.02f;
} // namespace

void CascadedSVF::setFilterParams (float cutoffHz, float newResonance, float drive, float slopeDb)
{
    cutoff = cutoffHz;
    resonance = newResonance;
    setDrive (drive);

    if (pushesUntilSlowUpdate == 0)
    {
        pushesUntilSlowUpdate = pushesPerSlowUpdate;
        layOutStages (slopeDb);
        updateSlowCoefficients();
    }

    --pushesUntilSlowUpdate;
    computeCoefficients();
}

void CascadedSVF::layOutStages (float slopeDb)
{
    const auto boostDb = isBoostType (type) ? resonance : 0.0f;
    auto numStages = slopeDb / slopeDbPerStage;

    if (isSingleStagePeak())
    {
        numStages = 1;
        peakDamping = 1 / (StageLayout::peakQForSlope (slopeDb) * gainOfDb (boostDb / 2));
    }
    else if (isBoostType (type))
    {
        // A shelf is gentlest when many stages share its boost.
        numStages = 1 + 7 * (1 - numStages / maxFilterStages);
    }

    layout = StageLayout (numStages);
    stageGain = layout.gainForBoost (boostDb);
}

float CascadedSVF::getStageDamping (size_t stage, float qFactor) const noexcept
{
    if (isSingleStagePeak())
        return std::max (peakDamping, leastDamping);

    return std::max (1 / (layout.q[stage] * (isBoostType (type) ? 1 : qFactor)), leastDamping);
}

float CascadedSVF::getMagnitudeForFrequency (float frequencyHz) const
{
    if (type < FilterType::lowPass || type > FilterType::peak)
        return 1;

    const auto prewarpedFrequency = prewarpQuery (frequencyHz);
    auto magnitude = 1.0;

    for (size_t i = 0; i < layout.numActive; ++i)
        magnitude *= getStageMagnitude (i, prewarpedFrequency);

    return float (magnitude);
}

double CascadedSVF::getStageMagnitude (size_t stage, double prewarpedFrequency) const
{
    const auto c = getDrawnCoefficients (stage);
    auto weights = OutputMix::forType (type).withGain<double> (stageGain);

    // The band-pass is drawn with its Q as its height, although it is heard with a peak gain of 1.
    if (type != FilterType::bandPass)
        weights = weights.withUnityBandPass (c.k);

    const auto response = weights.apply ({ 1.0 }, svfResponse (prewarpedFrequency / c.g, c.k));
    return std::abs (1.0 + double (layout.wet[stage]) * (response - 1.0));
}

//==============================================================================
CleanSVF::CleanSVF()
{
    standardParams[2] = boostParams[2] = percentParam ("Spread", 0);
    takeLayout();
}

void CleanSVF::reset()
{
    for (auto& stage : stages)
        stage.state = {};
}

void CleanSVF::takeLayout() noexcept
{
    numRunning = layout.numActive;

    for (size_t i = 0; i < numRunning; ++i)
        stages[i].wet = layout.wet[i];
}

void CleanSVF::prepare (const juce::dsp::ProcessSpec& spec)
{
    updateSlowCoefficients();
    CascadedSVF::prepare (spec);
}

void CleanSVF::updateSlowCoefficients()
{
    // Stages that have fallen out of use die away, as those of the other cascades do in decayIdleStages().
    for (auto i = layout.numActive; i < maxFilterStages; ++i)
        stages[i].state.scale (0.5f);

    spreadFactor = std::exp2 ((channelPosition - 0.5f) * spread);
    mix = getOutputMix().withGain (stageGain);
    dampedResonance.reset();
}

PerStage<float> CleanSVF::getDampings() const
{
    const auto qFactor = getResonanceQFactor();
    PerStage<float> result {};

    for (size_t i = 0; i < layout.numActive; ++i)
        result[i] = getStageDamping (i, qFactor);

    return result;
}

void CleanSVF::computeCoefficients()
{
    if (dampedResonance != resonance)
    {
        dampedResonance = resonance;
        dampings = getDampings();
    }

    const auto g = prewarp (cutoff * spreadFactor, cutoffCeiling);
    takeLayout();

    for (size_t i = 0; i < numRunning; ++i)
    {
        stages[i].coefficients = { g, dampings[i] };
        stages[i].weights = mix.withUnityBandPass (dampings[i]);
    }
}

float CleanSVF::processSample (float input)
{
    auto signal = input;

    for (size_t i = 0; i < numRunning; ++i)
    {
        auto& stage = stages[i];
        signal += stage.wet * (stage.weights.apply (signal, stage.state.process (signal, stage.coefficients)) - signal);
    }

    return signal;
}

void CleanSVF::processPairBlock (FilterTopology& partner, float* samples, float* partnerSamples, size_t numSamples)
{
    auto* other = partner.asCleanSVF();

    if (other == this || ! processLanes (std::array { this, other }, std::array { samples, partnerSamples }, numSamples))
        FilterTopology::processPairBlock (partner, samples, partnerSamples, numSamples);
}

bool CleanSVF::processTwoPairsBlock (std::array<FilterTopology*, 4> models, std::array<float*, 4> channels, size_t numSamples)
{
    std::array<CleanSVF*, 4> cascades {};
    std::ranges::transform (models, cascades.begin(), [] (auto* model) { return model != nullptr ? model->asCleanSVF() : nullptr; });
    return processLanes (cascades, channels, numSamples);
}

template <size_t numLanes>
bool CleanSVF::processLanes (const std::array<CleanSVF*, numLanes>& models, const std::array<float*, numLanes>& channels,
                             size_t numSamples) noexcept
{
    // The lanes share one pass over the stages, so they must have the same ones.
    const auto numStages = models[0] != nullptr ? models[0]->numRunning : 0;

    if (std::ranges::any_of (models, [&] (const auto* model) { return model == nullptr || model->numRunning != numStages; }))
        return false;

    // A fixed count lets the compiler keep every stage's state in registers.
    [&]<size_t... counts> (std::index_sequence<counts...>)
    {
        ((numStages == counts + 1 ? processStages<counts + 1> (models, channels, numSamples) : void()), ...);
    }
    (std::make_index_sequence<maxFilterStages>());

    return true;
}

template bool CleanSVF::processLanes (const std::array<CleanSVF*, 2>&, const std::array<float*, 2>&, size_t) noexcept;
template bool CleanSVF::processLanes (const std::array<CleanSVF*, 4>&, const std::array<float*, 4>&, size_t) noexcept;

template <size_t numStages, size_t numLanes>
void CleanSVF::processStages (const std::array<CleanSVF*, numLanes>& models, const std::array<float*, numLanes>& channels,
                              size_t numSamples) noexcept
{
    using Lanes = juce::dsp::SIMDRegister<float>;
    static_assert (numLanes <= Lanes::size());

    // One lane for each model; the lanes beyond them idle at 0.
    const auto lanesOf = [&models] (auto&& valueOf)
    {
        alignas (16) std::array<float, Lanes::size()> lanes {};
        std::ranges::transform (models, lanes.begin(), [&] (const CleanSVF* model) { return valueOf (*model); });
        return Lanes::fromRawArray (lanes.data());
    };

    struct Stage
    {
        Lanes g, gPlusK, loopGain, wet, input, lowPass, bandPass, highPass, s1, s2;
    };

    std::array<Stage, numStages> stages;

    for (size_t i = 0; i < numStages; ++i)
        stages[i] = { lanesOf ([i] (const CleanSVF& m) { return m.stages[i].coefficients.g; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].coefficients.g + m.stages[i].coefficients.k; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].coefficients.loopGain; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].wet; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].weights.input; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].weights.lowPass; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].weights.bandPass; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].weights.highPass; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].state.s1; }),
                      lanesOf ([i] (const CleanSVF& m) { return m.stages[i].state.s2; }) };

    // Built in one expression, so that the compiler assembles the lanes in registers.
    const auto frameAt = [&channels] (size_t n)
    {
        return [&]<size_t... lanes> (std::index_sequence<lanes...>)
        {
            alignas (16) const std::array<float, Lanes::size()> frame { channels[lanes][n]... };
            return Lanes::fromRawArray (frame.data());
        }
        (std::make_index_sequence<numLanes>());
    };

    const auto two = Lanes::expand (2), leak = Lanes::expand (static_cast<float> (integratorLeak));
    alignas (16) std::array<float, Lanes::size()> outputs {};

    for (size_t n = 0; n < numSamples; ++n)
    {
        auto signal = frameAt (n);

        // As SvfStage::process(), StageWeights::apply() and processSample(), term for term.
        for (auto& stage : stages)
        {
            const auto highPass = (signal - stage.s2 - stage.gPlusK * stage.s1) * stage.loopGain;
            const auto bandPass = stage.g * highPass + stage.s1;
            const auto lowPass = stage.g * bandPass + stage.s2;
            stage.s1 = two * bandPass - stage.s1;
            stage.s2 = (two * lowPass - stage.s2) * leak;

            const auto output = stage.input * signal + stage.lowPass * lowPass + stage.bandPass * bandPass + stage.highPass * highPass;
            signal = signal + stage.wet * (output - signal);
        }

        signal.copyToRawArray (outputs.data());

        for (size_t lane = 0; lane < numLanes; ++lane)
            channels[lane][n] = outputs[lane];
    }

    for (size_t i = 0; i < numStages; ++i)
        for (size_t lane = 0; lane < numLanes; ++lane)
            models[lane]->stages[i].state = { stages[i].s1.get (lane), stages[i].s2.get (lane) };
}

SvfCoefficients<double> CleanSVF::getDrawnCoefficients (size_t stage) const
{
    return { stages[stage].coefficients.g, stages[stage].coefficients.k };
}

//==============================================================================
void LinearSVF::setFilterType (FilterType newType)
{
    CleanSVF::setFilterType (newType);
    updateSlowCoefficients();
    computeCoefficients();
}

SvfCoefficients<double> LinearSVF::getDrawnCoefficients (size_t stage) const
{
    return { prewarpQuery (cutoff), CleanSVF::getDrawnCoefficients (stage).k };
}

//==============================================================================
SaturatedSVF::SaturatedSVF()
{
    standardParams[2] = boostParams[2] = percentParam ("Drive", 25);
    standardParams[2].midPoint = 50;

    constexpr auto componentTolerance = 0.015f;
    juce::Random random;

    for (auto& tolerance : tolerances)
        tolerance = 1 + (2 * random.nextFloat() - 1) * componentTolerance;
}

void SaturatedSVF::setDrive (float percent)
{
    driveGain = std::clamp (percent / 10, 1.0f, 20.0f);
}

void SaturatedSVF::updateSlowCoefficients()
{
    decayIdleStages (stages);

    const auto qFactor = steppedRoot (gainOfDb (3 * resonance - 3), int (layout.numWhole));
    const auto mix = OutputMix::forSimpleType (type).withGain<double> (stageGain);

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        dampings[i] = getStageDamping (i, qFactor);
        weights[i] = mix.withUnityBandPass (dampings[i]);
    }
}

void SaturatedSVF::computeCoefficients()
{
    const auto nominal = prewarp (cutoff, cutoffCeiling);

    for (size_t i = 0; i < layout.numActive; ++i)
        g[i] = tolerances[i] * nominal;
}

// Solves bandPass = s1 + g * tanh (driveGain * highPass) / driveGain, in which highPass depends on bandPass.
double SaturatedSVF::solveBandPass (size_t stage, double input) const noexcept
{
    constexpr int maxNewtonSteps = 4;
    constexpr double fullySaturated = 6;
    constexpr double lastUsefulStep = 1e-4; // the one after it would be lost in single precision

    const auto [s1, s2] = stages[stage];
    const auto feedback = g[stage] + dampings[stage];
    const auto reach = g[stage] / driveGain;
    const auto drivenHighPass = [&, s2 = s2] (double bandPass) { return (input - s2 - feedback * bandPass) * driveGain; };

    if (const auto driven = drivenHighPass (s1); std::abs (driven) > fullySaturated)
        return s1 + std::copysign (reach, driven);

    auto bandPass = s1;

    for (int i = 0; i < maxNewtonSteps; ++i)
    {
        const auto saturated = quickTanh (drivenHighPass (bandPass));
        const auto derivative = 1 + std::max (1 - saturated * saturated, 0.001) * feedback * g[stage];
        const auto step = (s1 + reach * saturated - bandPass) / derivative;
        bandPass += std::clamp (step, -0.5, 0.5);

        if (std::abs (step) < lastUsefulStep)
            break;
    }

    return std::isfinite (bandPass) ? bandPass : s1;
}

float SaturatedSVF::processSample (float input)
{
    const auto limitState = [] (double state) { return 3 * integratorLeak * rationalSaturate (state * 0.333333); };
    double signal = input;

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        auto& stage = stages[i];
        const auto bandPass = solveBandPass (i, signal);
        const auto highPass = signal - stage.s2 - (g[i] + dampings[i]) * bandPass;
        const auto lowPass = g[i] * bandPass + stage.s2;

        stage = { limitState (2 * bandPass - stage.s1), limitState (2 * lowPass - stage.s2) };
        signal += layout.wet[i] * (weights[i].apply (signal, { lowPass, bandPass, highPass }) - signal);
    }

    return finiteOrZero (signal);
}

//==============================================================================
SaturatedStageSVF::SaturatedStageSVF()
{
    standardParams[2] = percentParam ("Drive", 25);
    boostParams[2] = percentParam ("Drive", 20);
}

void SaturatedStageSVF::reset()
{
    stages = {};
    dcLevels = {};
}

void SaturatedStageSVF::setDrive (float percent)
{
    driveGain = std::clamp (1 + percent / 20, 1.0f, 5.0f);
    bias = 0.15 * driveGain;
    biasOffset = rationalSaturate (bias);
}

void SaturatedStageSVF::computeCoefficients()
{
    const auto g = prewarp (cutoff, cutoffCeiling);
    const auto qFactor = layout.qFactorForPeak (2.4f * resonance);
    const auto mix = OutputMix::forType (type).withGain<double> (stageGain);

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        coefficients[i] = { g, getStageDamping (i, qFactor) };
        weights[i] = mix.withUnityBandPass (coefficients[i].k);
    }
}

float SaturatedStageSVF::processSample (float input)
{
    constexpr auto dcTrackingRate = 0.0005;
    double signal = input;

    for (size_t i = 0; i < layout.numActive; ++i)
    {
        const auto filtered = weights[i].apply (signal, stages[i].processLossless (signal, coefficients[i]));
        const auto shaped = rationalSaturate (filtered * driveGain + bias) - biasOffset;

        dcLevels[i] += dcTrackingRate * (shaped - dcLevels[i]);
        signal += layout.wet[i] * (shaped - dcLevels[i] - signal);
    }

    if (std::isfinite (signal))
        return float (signal / driveGain);

    reset();
    return 0;
}

} // namespace tessarel
