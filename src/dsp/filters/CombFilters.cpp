#include "dsp/filters/CombFilters.h"

namespace tessarel
{

namespace
{
constexpr float pitchCeiling = 0.45f;
constexpr auto twoPi = juce::MathConstants<float>::twoPi;
} // namespace

void TunedComb::prepare (const juce::dsp::ProcessSpec& spec)
{
    constexpr int interpolationTaps = 4;

    delayLine.prepare ({ spec.sampleRate, spec.maximumBlockSize, 1 });
    delayLine.setMaximumDelayInSamples (int (spec.sampleRate / lowestCutoffHz) + interpolationTaps);
    FilterTopology::prepare (spec);
}

void TunedComb::computeCoefficients()
{
    dcBlockerCoefficients = BiquadDesign::makeHighPass (sampleRate, lowestCutoffHz);
}

void TunedComb::reset()
{
    delayLine.reset();
    dcBlocker = {};
    resetLoopFilter();
}

void TunedComb::setTargetPitch (float frequencyHz)
{
    const auto newPeriod = sampleRate / limitFrequency (frequencyHz, pitchCeiling);

    if (std::abs (newPeriod / periodSamples - 1) > 0.06f)
    {
        delayLine.reset();
        resetLoopFilter();
    }

    periodSamples = newPeriod;
}

float TunedComb::readDelay (float delayInSamples)
{
    if (delayInSamples >= 2)
        return delayLine.popSample (0, delayInSamples);

    // The cubic would need the sample not yet written, and without it has enough gain to make the loop run away.
    const auto newest = delayLine.popSample (0, 1, false);
    return std::lerp (newest, delayLine.popSample (0, 2), std::max (delayInSamples - 1, 0.0f));
}

double TunedComb::getLoopMagnitude (float frequencyHz, float loopGain, float delayInSamples) const
{
    return 1 / std::abs (1.0 - std::polar<double> (loopGain, twoPi * frequencyHz / sampleRate * delayInSamples));
}

//==============================================================================
CombResonator::CombResonator()
{
    standardParams[0].defaultValue = boostParams[0].defaultValue = 440;
    standardParams[1] = { "Res", 0.1f, 20, 1, 2, "" };
    standardParams[2].defaultValue = boostParams[2].defaultValue = 50;
    standardParams[3] = boostParams[3] = percentParam ("Brightness", 100);
}

void CombResonator::setFilterParams (float pitchHz, float resonance, float drive, float brightness)
{
    setTargetPitch (pitchHz);
    feedback = juce::jmap (std::clamp (resonance, 0.1f, 20.0f), 0.1f, 20.0f, 0.0f, 0.999f);
    inputGain = std::clamp (drive, 0.1f, 10.0f);

    const auto dampingHz = juce::mapToLog10 (std::clamp (brightness / 10, 0.0f, 1.0f), 20.0f, 20000.0f);
    const auto radiansPerSample = twoPi * limitFrequency (dampingHz, pitchCeiling) / sampleRate;
    dampingCoefficient = radiansPerSample / (radiansPerSample + 1);
    loopFilterDelay = 1 / radiansPerSample;
}

float CombResonator::processSample (float input)
{
    const auto delayed = readDelay (periodSamples - loopFilterDelay);
    dampingState = blockDC (dampingState + dampingCoefficient * (delayed - dampingState));

    const auto output = inputGain * input + feedback * dampingState;
    writeDelay (output);
    return rationalSaturate (output);
}

float CombResonator::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto lowPass = dampingCoefficient * getLoopMagnitude (frequencyHz, 1 - dampingCoefficient, 1);
    return float (lowPass * getLoopMagnitude (frequencyHz, feedback, periodSamples));
}

//==============================================================================
AdvancedComb::AdvancedComb()
{
    boostParams[2] = boostParams[1];
    standardParams[1] = boostParams[1] = percentParam ("Tone", 66);
    standardParams[2] = { "Shape", 0.01f, 10, 1, 2, "" };
    standardParams[3] = boostParams[3] = { "Tuning", 0, 10, 1, linear, "" };
}

void AdvancedComb::setFilterParams (float cutoffHz, float tonePercent, float shapeOrBoostDb, float tuning)
{
    constexpr float cutoffCeiling = 0.48f, maxLoopGain = 0.99f;

    // A boost doubles as the damping.
    const auto gain = isBoostType (type) ? gainOfDb (shapeOrBoostDb) : 1.0f;
    const auto damping =
        isBoostType (type) ? std::max (std::abs (shapeOrBoostDb), 1e-6f) : 1 / std::max (shapeOrBoostDb, standardParams[2].minValue);

    coefficients = { prewarp (cutoffHz, cutoffCeiling), damping };
    weights = OutputMix::forSimpleType (type).withGain<double> (gain);
    loopFilterDelay = 2 * damping * sampleRate / (twoPi * limitFrequency (cutoffHz, cutoffCeiling));

    const auto note = juce::jmap (std::clamp (tuning / 10, 0.0f, 1.0f), 24.0f, 108.0f);
    setTargetPitch (440 * std::exp2 ((note - 69) / 12));

    const auto tone = std::clamp (tonePercent / 100, 0.0f, 1.0f);
    const auto loopFilterPeak = gain > 1 ? 1 + (gain - 1) / damping : std::max (1 / damping, 1.0f);
    toneFeedback = maxLoopGain * tone * tone * tone;
    feedback = std::min (maxLoopGain / loopFilterPeak, toneFeedback);
}

float AdvancedComb::processSample (float input)
{
    const double delayed = readDelay (std::max (periodSamples - loopFilterDelay, 3.0f));
    const auto filtered = weights.apply (delayed, loopFilter.processLossless (delayed, coefficients));
    loopFilter.scale (0.9999);
    loopFilter.clearBeyond (10);

    const auto output = blockDC (finiteOrZero (std::clamp (filtered, -2.0, 2.0)));
    writeDelay (rationalSaturate (input + feedback * output));
    return output;
}

float AdvancedComb::getMagnitudeForFrequency (float frequencyHz) const
{
    const auto magnitudes = svfMagnitudes (prewarpExactly (frequencyHz) / coefficients.g, coefficients.k);
    const auto loopFilterMagnitude = weights.withUnityBandPass (coefficients.k).apply (1.0, magnitudes);
    return float (loopFilterMagnitude * getLoopMagnitude (frequencyHz, toneFeedback, periodSamples));
}

} // namespace tessarel
