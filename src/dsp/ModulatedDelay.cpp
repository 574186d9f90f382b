#include "dsp/ModulatedDelay.h"

#include "dsp/StereoBlocks.h"
#include "support/CircularBuffer.h"

namespace tessarel
{
namespace
{
constexpr int tailSamples = 2000;
constexpr float quietestTail = 0.0001f, slowestTail = 0.001f;

/** index % length for an index of 0 or more, without the division while it lies below twice the length, as it nearly always does. */
int wrapIndex (int index, int length) noexcept
{
    return index < length ? index : index < 2 * length ? index - length : index % length;
}
} // namespace

void ModulatedDelay::prepare (int ringSamples, int blockSize)
{
    delayBuffer.setSize (2, std::max (ringSamples, 2 * blockSize));
    clearEveryPage (delayBuffer);
    wetBuffer.setSize (2, blockSize);
    readSteps.resize (size_t (blockSize));
    writePosition %= delayBuffer.getNumSamples();
    tails = {};
    anyTailPlays = false;
}

juce::AudioBuffer<float>& ModulatedDelay::process (const juce::AudioBuffer<float>& block, std::span<const float> wave, double sweepSamples,
                                                   double baseSamples) noexcept
{
    const auto numSamples = block.getNumSamples(), length = delayBuffer.getNumSamples();
    const auto startPosition = wrap (writePosition - 1 - lastDelaySamples);
    const auto blockStart = writePosition;
    const auto startGain = resampler.getReadGain();

    write (block);
    writePosition = wrapIndex (writePosition + numSamples, length);
    planSteps (wave, sweepSamples, baseSamples);

    wetBuffer.setSize (2, numSamples, false, false, true);
    wetBuffer.clear();
    resampler.resampleFromCircularBuffer (delayBuffer, wetBuffer, readSteps.data(), startPosition, numSamples);
    addTailsAtJumps (startPosition, startGain, blockStart);
    playTails (blockStart);

    delayShare.store (float (lastDelaySamples / length), std::memory_order_relaxed);
    return wetBuffer;
}

/** The same samples as tessarel::mixInto() gives, in one pass in place of its two, whose calls cost more than the mixing of a short
    block. It treats a buffer marked clear apart, and so is left to do that.
*/
void ModulatedDelay::mixInto (juce::AudioBuffer<float>& block, float dryGain, float wetGain) noexcept
{
    if (block.hasBeenCleared() || wetBuffer.hasBeenCleared())
        return tessarel::mixInto (block, dryGain, wetBuffer, wetGain);

    for (int channel = 0; channel < std::min (block.getNumChannels(), wetBuffer.getNumChannels()); ++channel)
    {
        auto* samples = block.getWritePointer (channel);
        const auto* wet = wetBuffer.getReadPointer (channel);

        for (int i = 0; i < block.getNumSamples(); ++i)
            samples[i] = samples[i] * dryGain + wet[i] * wetGain;
    }
}

/** The block goes in at the write position, over the channels that both have. A block fits in the ring, which prepare() sized so. */
void ModulatedDelay::write (const juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples(), length = delayBuffer.getNumSamples();

    if (numSamples > length)
        return CopyToCircularBuffer (delayBuffer, writePosition, block);

    const auto beforeWrap = std::min (numSamples, length - writePosition);

    for (int channel = 0; channel < std::min (block.getNumChannels(), delayBuffer.getNumChannels()); ++channel)
    {
        auto* ring = delayBuffer.getWritePointer (channel);
        const auto* input = block.getReadPointer (channel);

        // Multiplied rather than copied, as the ring has always been written: with denormals off, that flushes them.
        juce::FloatVectorOperations::copyWithMultiply (ring + writePosition, input, 1.0f, beforeWrap);

        if (beforeWrap < numSamples)
            juce::FloatVectorOperations::copyWithMultiply (ring, input + beforeWrap, 1.0f, numSamples - beforeWrap);
    }

    PrefetchCircularBuffer (delayBuffer, wrapIndex (writePosition + numSamples, length), numSamples);
}

// Nearly every position lies within a length of the ring, where it needs no fmod().
double ModulatedDelay::wrap (double position, double length) noexcept
{
    const auto raised = (std::abs (position) < length ? position : std::fmod (position, length)) + length;

    if (raised < length)
        return raised;

    // Exact, as the difference of two numbers within a factor of two of each other always is.
    if (raised < 2 * length)
        return raised - length;

    return std::fmod (raised, length);
}

void ModulatedDelay::planSteps (std::span<const float> wave, double sweepSamples, double baseSamples) noexcept
{
    // Counted in an int: the baseline processor has no conversion of a size_t to a double, and the constants that stand in for it
    // are cache lines that a short block finds cold.
    const auto numSamples = int (wave.size());
    const auto sweepStep = (sweepSamples - lastSweepSamples) / double (numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // A band-limited wave overshoots, and must not take the read position past what has been written.
        const auto delay = baseSamples + (lastSweepSamples + sweepStep * double (i)) * std::max (1 - wave[size_t (i)], 0.0f);
        readSteps[size_t (i)] = float (1 + std::exchange (lastDelaySamples, delay) - delay);
    }

    lastSweepSamples = sweepSamples;
}

/** A jump mutes the new position, so the old one goes on at the level it was heard at: several jumps in a row leave one tail. */
void ModulatedDelay::addTailsAtJumps (double position, float gain, int blockStart) noexcept
{
    int done = 0;

    for (const auto jump : resampler.jumpPositions)
    {
        for (; done < jump; ++done)
        {
            gain = LiveResampler::advanceReadGain (gain, readSteps[size_t (done)]);
            position += readSteps[size_t (done)];
        }

        startTail (jump, wrap (position), jump > 0 ? readSteps[size_t (jump - 1)] : 1, gain, blockStart);
    }
}

void ModulatedDelay::startTail (int sample, double position, float rate, float gain, int blockStart) noexcept
{
    if (gain < quietestTail || std::abs (rate) < slowestTail)
        return;

    // A tail that has to give way is the one that is nearly gone.
    const auto loudness = [] (const Tail& tail) { return tail.isPlaying() ? tail.gain * float (tail.length - tail.played) : 0.0f; };
    auto& tail = *std::ranges::min_element (tails, {}, loudness);
    tail = {
        .delaySamples = wrap (blockStart + sample - position), .rate = rate, .gain = gain, .length = tailSamples, .firstSample = sample
    };
    anyTailPlays = true;
}

void ModulatedDelay::playTails (int blockStart) noexcept
{
    if (! anyTailPlays)
        return;

    const auto length = delayBuffer.getNumSamples();
    auto* const* wet = wetBuffer.getArrayOfWritePointers();
    const auto* const* ring = delayBuffer.getArrayOfReadPointers();

    for (auto& tail : tails)
    {
        for (int i = std::exchange (tail.firstSample, 0); i < wetBuffer.getNumSamples() && tail.isPlaying(); ++i)
        {
            // It stops where it would catch up with the writing.
            if (tail.delaySamples < 1 || tail.delaySamples >= length - 1)
            {
                tail.played = tail.length;
                break;
            }

            const auto position = wrap (blockStart + i - tail.delaySamples);
            const auto index = int (position), next = index + 1 < length ? index + 1 : 0;
            const auto fraction = float (position - index);
            const auto gain = tail.gain * (1 - float (tail.played) / float (tail.length - 1));

            for (int channel = 0; channel < 2; ++channel)
                wet[channel][i] += gain * std::lerp (ring[channel][index], ring[channel][next], fraction);

            tail.delaySamples += 1 - tail.rate;
            ++tail.played;
        }
    }

    anyTailPlays = std::ranges::any_of (tails, &Tail::isPlaying);
}
} // namespace tessarel
