#include "effects/DelayLine.h"

#include "support/CircularBuffer.h"
#include "support/GainRamps.h"

namespace tessarel
{
namespace
{
/** int (std::floor (value)) for a value in the range of int, without the call that std::floor is where SSE2 is all there is. */
int floorToInt (double value) noexcept
{
    const auto truncated = int (value);
    return double (truncated) > value ? truncated - 1 : truncated;
}
} // namespace

void DelayLine::prepare (double sampleRate, int blockSize)
{
    if (const auto length = std::max (int (lengthSeconds * sampleRate), 2 * blockSize); length != lineBuffer.getNumSamples())
    {
        lineBuffer.setSize (2, length);
        clearEveryPage (lineBuffer);
        writePosition %= length;
    }

    blockBuffer.setSize (2, blockSize);
    filter.prepareToPlay (sampleRate, blockSize);
}

void DelayLine::write (const juce::AudioBuffer<float>& input) noexcept
{
    CopyToCircularBuffer (lineBuffer, writePosition, input);
}

void DelayLine::readEchoes (int numSamples, const Settings& settings) noexcept
{
    const double farthest = lineBuffer.getNumSamples() - numSamples;
    const auto delaySamples = std::clamp (settings.delaySamples, double (numSamples), farthest);
    const auto offsetSamples = std::clamp (settings.offsetSamples, 0.0, farthest - delaySamples);

    blockBuffer.setSize (2, numSamples, false, false, true);
    read (delaySamples, offsetSamples);

    // Feeding back behind the offset keeps it out of the repeats.
    AddToCircularBuffer (lineBuffer, getPositionBehind (offsetSamples), blockBuffer, previousFeedback, settings.feedback);
    previousFeedback = settings.feedback;
    writePosition = wrap (writePosition + numSamples);
}

void DelayLine::addEchoesTo (juce::AudioBuffer<float>& output, const Settings& settings) noexcept
{
    const std::array gains { settings.leftGain, settings.rightGain };

    for (int channel = 0; channel < std::min (output.getNumChannels(), 2); ++channel)
        addWithGainRamp (output, channel, 0, blockBuffer.getReadPointer (channel), output.getNumSamples(), previousGains[size_t (channel)],
                         gains[size_t (channel)]);

    previousGains = gains;
}

int DelayLine::getPositionBehind (double distance) const noexcept
{
    return wrap (floorToInt (writePosition - distance));
}

// A block and the distances move a position by less than the ring's length, so one step nearly always brings it back: a division
// costs far more, and a short block pays it several times.
int DelayLine::wrap (int position) const noexcept
{
    const auto length = lineBuffer.getNumSamples();

    if (position >= length)
        position -= length;
    else if (position < 0)
        position += length;

    return juce::isPositiveAndBelow (position, length) ? position : juce::negativeAwareModulo (position, length);
}

// A new delay time is crossfaded to over the block.
void DelayLine::read (double delaySamples, double offsetSamples) noexcept
{
    const auto hasMoved = ! juce::exactlyEqual (delaySamples, previousDelaySamples);
    CopyFromCircularBuffer (blockBuffer, lineBuffer, getPositionBehind (delaySamples + offsetSamples), hasMoved ? 0 : 1, 1);

    if (hasMoved)
        AddFromCircularBuffer (blockBuffer, lineBuffer, getPositionBehind (previousDelaySamples + offsetSamples), 1, 0);

    previousDelaySamples = delaySamples;
}
} // namespace tessarel
