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
    clearEveryPage (feedbackBuffer);
    feedbackLength = blockSize;
    feedbackPosition = 0;
}

// It grows with the measure, and shrinks only by being prepared, so it is never shorter than a block.
void FlangerProcessor::growFeedbackRing() noexcept
{
    feedbackLength = std::clamp (sharedData->getMeasureLengthSamples() / echoesPerMeasure, feedbackLength, feedbackBuffer.getNumSamples());
}

juce::AudioBuffer<float> FlangerProcessor::getFeedbackRing() noexcept
{
    return { feedbackBuffer.getArrayOfWritePointers(), feedbackBuffer.getNumChannels(), feedbackLength };
}

/** The echo of the wet signal, from a sixteenth of a measure ago. */
void FlangerProcessor::addFeedback (juce::AudioBuffer<float>& block) noexcept
{
    if (block.getNumSamples() > feedbackLength)
        return AddFromCircularBuffer (block, getFeedbackRing(), feedbackPosition);

    const auto numSamples = block.getNumSamples(), beforeWrap = std::min (numSamples, feedbackLength - feedbackPosition);

    for (int channel = 0; channel < std::min (block.getNumChannels(), feedbackBuffer.getNumChannels()); ++channel)
    {
        auto* samples = block.getWritePointer (channel);
        const auto* ring = feedbackBuffer.getReadPointer (channel);

        // Multiplied by 1 rather than added alone, as it always was: with denormals off, that flushes them.
        juce::FloatVectorOperations::addWithMultiply (samples, ring + feedbackPosition, 1.0f, beforeWrap);

        if (beforeWrap < numSamples)
            juce::FloatVectorOperations::addWithMultiply (samples + beforeWrap, ring, 1.0f, numSamples - beforeWrap);
    }
}

/** The wet block goes into the ring at the feedback gain, ramped from the last block's when it has moved. */
void FlangerProcessor::writeFeedback (const juce::AudioBuffer<float>& wet, float gain) noexcept
{
    const auto lastGain = std::exchange (lastFeedbackGain, gain);

    if (! juce::exactlyEqual (lastGain, gain) || wet.getNumSamples() > feedbackLength)
    {
        auto ring = getFeedbackRing();
        return CopyToCircularBuffer (ring, feedbackPosition, wet, lastGain, gain);
    }

    const auto numSamples = wet.getNumSamples(), beforeWrap = std::min (numSamples, feedbackLength - feedbackPosition);

    for (int channel = 0; channel < std::min (wet.getNumChannels(), feedbackBuffer.getNumChannels()); ++channel)
    {
        auto* ring = feedbackBuffer.getWritePointer (channel);
        const auto* samples = wet.getReadPointer (channel);
        juce::FloatVectorOperations::copyWithMultiply (ring + feedbackPosition, samples, gain, beforeWrap);

        if (beforeWrap < numSamples)
            juce::FloatVectorOperations::copyWithMultiply (ring, samples + beforeWrap, gain, numSamples - beforeWrap);
    }
}

void FlangerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    growFeedbackRing();
    addFeedback (buffer);

    auto& wet = line.process (buffer, lfo.renderBlock (buffer.getNumSamples()), msToSamples (value (depth)) / 2, baseDelaySamples);

    writeFeedback (wet, value (feedback) / 100);
    feedbackPosition += buffer.getNumSamples();

    // A modulo, without the division while the block is no longer than the ring, as it always is.
    if (feedbackPosition >= feedbackLength)
        feedbackPosition = feedbackPosition < 2 * feedbackLength ? feedbackPosition - feedbackLength : feedbackPosition % feedbackLength;

    if (buffer.getNumChannels() > 1)
        scaleSide (wet, value (spread) / 100);

    feedStereoScope (wet);
    line.mixInto (buffer, 0.5f, 0.5f);
}
} // namespace tessarel
