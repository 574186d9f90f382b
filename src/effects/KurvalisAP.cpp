#include "effects/KurvalisAP.h"

#include "support/MelScale.h"

namespace tessarel
{
namespace
{
constexpr int crossoverStages = 4;
constexpr float leastCrossoverGap = 0.01f; // of the controls' travel
constexpr double detectorWindowSeconds = 0.0001;
constexpr int samplesPerCurvePoint = 20;

/** Positions here are those of the frequency, whichever way its control is turned. */
float getPosition (const MidiParam& param) noexcept
{
    return param.convertTo0to1 (param.getUnmodulatedValue());
}

float toControlPosition (const MidiParam& param, float position) noexcept
{
    return std::clamp (param.isInverted() ? 1 - position : position, 0.0f, 1.0f);
}
} // namespace

KurvalisAP::KurvalisAP() : InternalPlugin (type), DynamicsHistory (600, 2)
{
    namespace Colours = juce::Colours;

    addLink (enabledParam);
    addLink (mixParam);
    addParam ({ .name = "PreGain", .range = { -60, 12 }, .units = "dB", .initial = 0, .resetPosition = 0.5 });
    addParam ({ .name = "Lo Crossover", .range = AudioSpectrumMel, .units = "Hz", .initial = 20, .reset = 20 });
    addParam ({ .name = "Hi Crossover", .range = AudioSpectrumMel, .units = "Hz", .initial = 20000, .reset = 20000 });
    addParam ({ .name = "Morph", .range = { 0, 100 }, .units = "%" });
    addParam ({ .name = "Drive", .range = { -48, 48 }, .units = "dB", .initial = 0, .resetPosition = 0.5 });
    addParam ({ .name = "Attack", .range = { 0, 400 }, .units = "ms", .skew = 0.1, .initial = 1 });
    addParam ({ .name = "Release", .range = { 0, 5000 }, .units = "ms", .midPoint = 50, .initial = 10, .reset = 50 });
    addParam ({ .name = "Smooth", .range = { 0, 10 }, .units = "ms", .midPoint = 1, .initial = 1 });
    addParam ({ .name = "PostGain", .displayName = "Post", .range = { -80, 24 }, .units = "dB", .midPoint = 0, .initial = 0, .reset = 0 });
    addParam ({ .name = "AutoMakeup", .displayName = "Auto", .colour = Colours::purple });
    addParam ({ .name = "AutoRelease", .displayName = "Auto", .colour = Colours::purple });
    addParam ({ .name = "Use Peak", .displayName = "Peak", .resetPosition = 1, .colour = Colours::whitesmoke });

    for (auto& bank : nodeBanks)
        for (const auto& [inputDb, outputDb] : { std::pair { -60.0f, -60.0f }, { -40.0f, -20.0f }, { 0.0f, -3.0f } })
            bank.add (std::make_unique<ControlNode> (inputDb, outputDb));

    rebuildGainResponses();
    initParams();
}

void KurvalisAP::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    analyser.setPlayHead (newPlayHead);
}

//==============================================================================
void KurvalisAP::parameterValueChanged (int index, float)
{
    // Until the first prepare nothing listens, and a pair set one at a time is pulled together by the first block.
    if (sharedData->sampleRate == 0)
        return;

    // A stored pair arrives one at a time, and the first must not be held against what the second was before.
    if ((index == loCrossover || index == hiCrossover) && ! isRestoringParams)
        keepCrossoversApart (index);

    announceChange();
}

void KurvalisAP::keepCrossoversApart (int movedIndex) noexcept
{
    const auto lo = getPosition (param (loCrossover)), hi = getPosition (param (hiCrossover));
    auto& moved = param (movedIndex);

    if (hi - lo < leastCrossoverGap)
        moved.setValue (toControlPosition (moved, movedIndex == loCrossover ? hi - leastCrossoverGap : lo + leastCrossoverGap));
}

/** A drag or a damaged scene can still cross the two, and so can modulation, which must leave the settings as they are. */
void KurvalisAP::followCrossovers() noexcept
{
    auto &lo = param (loCrossover), &hi = param (hiCrossover);

    if (lo.getUnmodulatedValue() > hi.getUnmodulatedValue() && ! isRestoringParams)
        lo.updateValue (toControlPosition (lo, getPosition (hi)), false);

    if (value (loCrossover) != builtLoHz || value (hiCrossover) != builtHiHz)
        rebuildFilters();
}

// The sections are all alike, so the bands dip by about 6 dB where they meet.
void KurvalisAP::rebuildFilters() noexcept
{
    builtLoHz = value (loCrossover);
    builtHiHz = value (hiCrossover);

    const auto rebuild = [this] (FilterBand& band, FilterType filterType, float frequencyHz)
    {
        band.filterType = filterType;
        band.numStages = crossoverStages;
        band.rebuildFilterCascades (float (getProcessingRate()), frequencyHz, 1 / juce::MathConstants<float>::sqrt2, 1);
    };

    rebuild (lowBand, FilterType::lowPass, std::min (builtLoHz, builtHiHz));
    rebuild (midBandHighPass, FilterType::highPass, std::min (builtLoHz, builtHiHz));
    rebuild (midBandLowPass, FilterType::lowPass, builtHiHz);
    rebuild (highBand, FilterType::highPass, builtHiHz);
}

//==============================================================================
void KurvalisAP::prepareToPlay_internal (double sampleRate, int blockSize)
{
    analyser.prepareToPlay (sampleRate, blockSize);
    prepareHistory (sampleRate);
    rebuildFilters();

    for (auto* copy : { &dryCopy, &lowCopy, &highCopy })
        copy->reserve (2, blockSize);

    for (auto* gain : { &inputGain, &driveGain, &outputGain })
        gain->prepare (sampleRate);

    for (auto& follower : followers)
        follower.levelDetector.setWinSize (int (sampleRate * detectorWindowSeconds));
}

void KurvalisAP::processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    if (! isOn (enabled))
        return;

    const auto numSamples = block.getNumSamples();
    juce::AudioBuffer<float> buffer (block.getArrayOfWritePointers(), std::min (2, block.getNumChannels()), numSamples);

    analyser.analyse (buffer);
    followCrossovers();
    inputGain.setTargetDb (value (preGain));
    inputGain.applyTo (buffer);

    const auto& dry = dryCopy.copyFrom (buffer);
    auto &lows = lowCopy.copyFrom (buffer), &highs = highCopy.copyFrom (buffer);
    lowBand.process (lows);
    highBand.process (highs);
    midBandLowPass.process (buffer);
    midBandHighPass.process (buffer);

    driveGain.setTargetDb (value (drive));
    driveGain.applyTo (buffer);
    applyCurve (buffer);

    if (! bandOnly)
        juce::dsp::AudioBlock<float> (buffer).add (juce::dsp::AudioBlock<float> (lows)).add (juce::dsp::AudioBlock<float> (highs));

    if (sharedData->playHead.isPlaying())
        recordLevels (dry, buffer);

    // Of the channels that sound, the last decides the makeup.
    if (value (autoMakeup) < 1)
        outputGain.setTargetDb (value (postGain));
    else
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            outputGain.makeUpFor (dry.getRMSLevel (channel, 0, numSamples), buffer.getRMSLevel (channel, 0, numSamples));

    outputGain.applyTo (buffer);
    limiter.process (buffer);
}

/** Each channel is followed and scaled by itself. */
void KurvalisAP::applyCurve (juce::AudioBuffer<float>& band) noexcept
{
    const auto sampleRate = getProcessingRate();
    const auto morphAmount = param (morph).isEnabled() ? value (morph) / 100 : bankB ? 1.0f : 0.0f;
    const auto usesPeak = value (usePeak) > 0, releasesAutomatically = value (autoRelease) > 0;
    const auto historyPeriod = int (getHistoryPeriodSamples());
    const auto isPlaying = sharedData->playHead.isPlaying();

    const auto attackCoefficient = getFollowerCoefficient (value (attack), sampleRate);
    const auto smoothCoefficient = getFollowerCoefficient (value (smooth), sampleRate);
    auto releaseCoefficient = getFollowerCoefficient (value (release), sampleRate);

    for (int channel = 0; channel < band.getNumChannels(); ++channel)
    {
        auto& follower = followers[size_t (channel)];

        for (auto& sample : std::span (band.getWritePointer (channel), size_t (band.getNumSamples())))
        {
            follower.levelDetector.addSample (sample);
            const auto rms = follower.levelDetector.getCurrentRMS(), peak = follower.levelDetector.getCurrentPeak();
            const auto level = usesPeak ? peak : rms;

            if (releasesAutomatically && rms > 0)
                releaseCoefficient = getAutoReleaseCoefficient (peak, rms, sampleRate);

            follower.envelope = level + (follower.envelope - level) * (level > follower.envelope ? attackCoefficient : releaseCoefficient);

            const auto gain = fastDbToGain (getGainTargetFor (float (follower.envelope), morphAmount));
            follower.smoothedGain = gain + (follower.smoothedGain - gain) * smoothCoefficient;
            sample *= float (follower.smoothedGain);

            if (channel == 0)
                recordSample (follower, historyPeriod, isPlaying);
        }
    }
}

void KurvalisAP::recordSample (const Follower& follower, int historyPeriod, bool isPlaying) noexcept
{
    const auto outputLevel = float (follower.smoothedGain * follower.envelope);

    if (++historyCounter >= historyPeriod)
        historyCounter = 0;

    if (historyCounter == 0 && isPlaying)
    {
        outputDbQueue->write (std::clamp (fastGainToDb (outputLevel), floorDb, 0.0f));
        recordGain (float (follower.smoothedGain));
    }

    if (historyCounter % samplesPerCurvePoint == 0)
    {
        envelopeQueue->write (float (follower.envelope));
        outputQueue->write (outputLevel);
    }
}

float KurvalisAP::getGainTargetFor (float level, float morphAmount) const noexcept
{
    const auto inputDb = level > 0 ? std::clamp (fastGainToDb (level), floorDb, 0.0f) : floorDb;
    const auto position = (responseResolution - 1) * (1 - inputDb / floorDb);
    const auto below = size_t (std::min (int (position), responseResolution - 2));
    const auto fraction = position - float (below);

    const auto lookUp = [&] (const auto& table)
    { return juce::jmap (fraction, table[below].load (std::memory_order_relaxed), table[below + 1].load (std::memory_order_relaxed)); };

    return -juce::jmap (morphAmount, lookUp (gainResponse[0]), lookUp (gainResponse[1])) - inputDb;
}
} // namespace tessarel
