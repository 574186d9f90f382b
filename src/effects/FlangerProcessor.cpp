#include "effects/FlangerProcessor.h"

#include "support/CircularBuffer.h"

namespace tessarel
{
namespace
{
constexpr int baseDelaySamples = 2000; // At any rate.
constexpr int echoesPerMeasure = 16;
constexpr double ringSeconds = 2;
constexpr float mostFeedbackPercent = 50;

void scaleSide (juce::AudioBuffer<float>& stereo, float gain) noexcept
{
    auto *left = stereo.getWritePointer (0), *right = stereo.getWritePointer (1);

    for (int i = 0, numSamples = stereo.getNumSamples(); i < numSamples; ++i)
    {
        const auto mid = (left[i] + right[i]) / 2, side = gain * (right[i] - left[i]) / 2;
        left[i] = mid - side;
        right[i] = mid + side;
    }
}
} // namespace

FlangerProcessor::FlangerProcessor() : LfoEffect (type)
{
    addLink (mixParam);
    addParam ({ .name = "Amp", .displayName = "Depth", .range = { 0.025f, 10 }, .units = "ms", .initial = 8, .reset = 3 });
    addParam ({ .name = "Feedback", .range = { 0, mostFeedbackPercent }, .units = "%", .initial = 5, .reset = 5 });

    auto& rate = addLink (lfo.param (WaveGenProcessor::freq));
    rate.setMaxRange (slowestHz, fastestHz);
    rate.updateValue (0.1f);
    rate.setDefaultValue (0.17f, false);
    rate.setQProps (QuantizeType::beat, { 1.0f / 64, 4, 0, 0.24465054f });

    addLink (lfo.param (WaveGenProcessor::warp), {}, "Warp");
    addLink (lfo.param (WaveGenProcessor::phase));
    addLink (lfo.param (WaveGenProcessor::tone), {}, "Tone");
    addParam ({ .name = "Spread", .range = { 0, 200 }, .units = "%", .initial = 150, .reset = 100 });

    lfo.setBWLimited (false);
    initParams();
}

void FlangerProcessor::loadScene (juce::ValueTree node)
{
    LfoEffect::loadScene (node);
    param (feedback).setMaxRange (0, mostFeedbackPercent);
}

void FlangerProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    lfo.prepareToPlay (sampleRate, blockSize);
    line.prepare (int (ringSeconds * sampleRate), blockSize);

    feedbackBuffer.setSize (2, std::max (int (ringSeconds * sampleRate), blockSize));
    feedbackBuffer.clear();
    feedbackLength = blockSize;
    feedbackPosition = 0;
}

// It grows with the measure, and shrinks only by being prepared.
juce::AudioBuffer<float> FlangerProcessor::getFeedbackRing() noexcept
{
    feedbackLength = std::clamp (sharedData->getMeasureLengthSamples() / echoesPerMeasure, feedbackLength, feedbackBuffer.getNumSamples());
    return { feedbackBuffer.getArrayOfWritePointers(), feedbackBuffer.getNumChannels(), feedbackLength };
}

void FlangerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto feedbackRing = getFeedbackRing();
    AddFromCircularBuffer (buffer, feedbackRing, feedbackPosition);

    auto& wet = line.process (buffer, lfo.renderBlock (buffer.getNumSamples()), msToSamples (value (depth)) / 2, baseDelaySamples);

    const auto feedbackGain = value (feedback) / 100;
    CopyToCircularBuffer (feedbackRing, feedbackPosition, wet, std::exchange (lastFeedbackGain, feedbackGain), feedbackGain);
    feedbackPosition = (feedbackPosition + buffer.getNumSamples()) % feedbackLength;

    if (buffer.getNumChannels() > 1)
        scaleSide (wet, value (spread) / 100);

    feedStereoScope (wet);
    mixInto (buffer, 0.5f, wet, 0.5f);
}
} // namespace tessarel
