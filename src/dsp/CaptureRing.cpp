#include "dsp/CaptureRing.h"

#include "support/CircularBuffer.h"

#include <emmintrin.h>

namespace tessarel
{
namespace
{
/** Adds the squares of the samples from `from` to `to`, both multiples of four, lane by lane. */
__m128 addSquares (__m128 lanes, const float* samples, int from, int to) noexcept
{
    for (int i = from; i < to; i += 4)
    {
        const auto four = _mm_loadu_ps (samples + i);
        lanes = _mm_add_ps (lanes, _mm_mul_ps (four, four));
    }

    return lanes;
}
} // namespace

void CaptureRing::prepare (double sampleRate, int measureSamples, int measures)
{
    numMeasures = measures;
    ceilingMeasure = std::max (1, int (sampleRate * longestMeasureSeconds));
    longestMeasure = std::clamp (measureSamples, std::max (1, int (sampleRate * reservedMeasureSeconds)), ceilingMeasure);
    storage.reserve (numChannels, longestMeasure * numMeasures);

    used = {};
    setLength (fitMeasure (measureSamples) * numMeasures);

    // The rest of the storage is mapped only if a slower tempo comes to need it.
    clearEveryPage (ring);
}

bool CaptureRing::makeRoomFor (int measureSamples) noexcept
{
    if (! storage.takeRoomFor (std::min (measureSamples, ceilingMeasure) * numMeasures))
        return false;

    longestMeasure = storage.getNumSamples() / numMeasures;
    used = {};
    setLength (length);
    return true;
}

int CaptureRing::fitMeasure (int measureSamples) const noexcept
{
    while (measureSamples > longestMeasure)
        measureSamples /= 2;

    return measureSamples;
}

void CaptureRing::clearAndResize (int numSamples) noexcept
{
    ring.clear (used.getStart(), used.getLength());
    used = {};
    setLength (numSamples);
}

void CaptureRing::resize (int numSamples) noexcept
{
    ring.clear (numSamples, std::max (0, used.getEnd() - numSamples));
    used = used.getIntersectionWith ({ 0, numSamples });
    setLength (numSamples);
    updateOutline (used);
}

void CaptureRing::setLength (int numSamples) noexcept
{
    jassert (numSamples > 0 && numSamples <= storage.getNumSamples());
    ring.setDataToReferTo (storage.getWritePointers(), numChannels, numSamples);
    length = numSamples;
    forgetProgress();

    for (auto& column : meanSquares)
        for (auto& channel : column)
            channel.store (0, std::memory_order_relaxed);
}

void CaptureRing::write (int index, const juce::AudioBuffer<float>& block) noexcept
{
    const auto size = ring.getNumSamples(), numSamples = block.getNumSamples();

    if (index < 0 || size == 0)
        return;

    // Most indices lie in the ring already, and a division costs more than the rest of a short block's set-up.
    const auto start = index < size ? index : index % size, end = start + numSamples;

    // Plain copies: whatever reads the ring works on its samples inside a block, where denormals count as 0 anyway.
    for (int done = 0, at = start; done < numSamples; at = 0)
    {
        const auto length = std::min (numSamples - done, size - at);

        for (int channel = 0; channel < std::min (numChannels, block.getNumChannels()); ++channel)
            juce::FloatVectorOperations::copy (ring.getWritePointer (channel, at), block.getReadPointer (channel, done), length);

        done += length;
    }

    PrefetchCircularBuffer (ring, end < size ? end : end % size, numSamples);

    for (const auto stretch : { juce::Range (start, std::min (end, size)), juce::Range (0, std::clamp (end - size, 0, size)) })
        if (! stretch.isEmpty())
        {
            markUsed (stretch);
            updateOutline (stretch);
        }
}

void CaptureRing::copyFrom (const CaptureRing& other, juce::Range<int> stretch) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        ring.copyFrom (channel, stretch.getStart(), other.ring.getReadPointer (channel, stretch.getStart()), stretch.getLength());

    markUsed (stretch);
    forgetProgress();
}

void CaptureRing::updateOutline (juce::Range<int> stretch) noexcept
{
    if (stretch.isEmpty())
        return;

    const auto size = ring.getNumSamples(), width = samplesPerColumn (size);
    const auto first = stretch.getStart() / width, last = (stretch.getEnd() - 1) / width;

    for (auto column = first; column <= last; ++column)
    {
        const auto begin = column * width, count = std::min (width, size - begin);
        const auto written = stretch.getIntersectionWith ({ begin, begin + count }) - begin;

        // The lanes kept go on only over samples that have not changed since they were summed.
        const auto from = progress.column == column && progress.offset <= written.getStart() ? progress.offset : 0;
        const auto keptAt = written.getEnd() & ~3;
        progress.column = column;
        progress.offset = keptAt;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& lanes = progress.lanes[size_t (channel)];
            const auto sum = sumSquares (ring.getReadPointer (channel, begin), count, from, keptAt, lanes);
            meanSquares[size_t (column)][size_t (channel)].store (sum / float (count), std::memory_order_relaxed);
        }
    }
}

/** A column's sum of squares, four lanes at a time and then one by one. The lanes come in summed up to `from`, and are left summed
    up to `keptAt`: both multiples of four.
*/
float CaptureRing::sumSquares (const float* samples, int count, int from, int keptAt, Lanes& kept) noexcept
{
    const auto whole = count & ~3;
    auto lanes = addSquares (from > 0 ? _mm_load_ps (kept.sums.data()) : _mm_setzero_ps(), samples, from, keptAt);
    _mm_store_ps (kept.sums.data(), lanes);
    lanes = addSquares (lanes, samples, keptAt, whole);

    alignas (16) std::array<float, 4> sums;
    _mm_store_ps (sums.data(), lanes);
    auto sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);

    for (int i = whole; i < count; ++i)
        sum += samples[i] * samples[i];

    return sum;
}

float CaptureRing::getRMSLevel (int channel, int startSample, int numSamples) const noexcept
{
    const auto ringLength = getNumSamples();
    const auto stretch =
        juce::Range<int>::withStartAndLength (startSample, std::max (0, numSamples)).getIntersectionWith ({ 0, ringLength });

    if (stretch.isEmpty() || ! juce::isPositiveAndBelow (channel, numChannels))
        return 0;

    const auto first = stretch.getStart() / samplesPerColumn (ringLength), last = (stretch.getEnd() - 1) / samplesPerColumn (ringLength);
    auto sum = 0.0f;

    for (auto column = first; column <= last; ++column)
        sum += meanSquares[size_t (column)][size_t (channel)].load (std::memory_order_relaxed);

    return std::isfinite (sum) ? std::sqrt (sum / float (last - first + 1)) : 0.0f;
}
} // namespace tessarel
