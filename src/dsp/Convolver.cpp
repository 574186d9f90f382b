#include "dsp/Convolver.h"

namespace tessarel
{
namespace
{
constexpr int shortestPartition = 512;
} // namespace

void Convolver::Bins::assign (const Signal& source) noexcept
{
    for (size_t i = 0; i < re.size(); ++i)
    {
        re[i] = source[i].real();
        im[i] = source[i].imag();
    }
}

void Convolver::Bins::clear() noexcept
{
    std::ranges::fill (re, 0);
    std::ranges::fill (im, 0);
}

void Convolver::Bins::addProduct (const Bins& a, const Bins& b) noexcept
{
    for (size_t i = 0; i < re.size(); ++i)
    {
        const auto aRe = a.re[i], aIm = a.im[i], bRe = b.re[i], bIm = b.im[i];
        re[i] += aRe * bRe - aIm * bIm;
        im[i] += aRe * bIm + aIm * bRe;
    }
}

//==============================================================================
Convolver::Convolver (std::span<const float> impulse, int blockSize)
    : partitionSize (size_t (juce::nextPowerOfTwo (std::max (blockSize, shortestPartition)))),
      fft (juce::findHighestSetBit (juce::uint32 (2 * partitionSize))), input (2 * partitionSize), spectrum (input), output (input),
      tail (input.size()), sum (tail), nextTail (tail)
{
    do
    {
        const auto partition = impulse.first (std::min (partitionSize, impulse.size()));
        impulse = impulse.subspan (partition.size());

        std::fill (std::ranges::copy (partition, output.begin()).out, output.end(), 0);
        fft.perform (output.data(), spectrum.data(), false);
        responses.emplace_back (spectrum.size()).assign (spectrum);
    } while (! impulse.empty());

    history.assign (responses.size(), tail);
}

void Convolver::reset() noexcept
{
    std::ranges::fill (input, 0);
    std::ranges::for_each (history, &Bins::clear);
    tail.clear();
    nextTail.clear();
    numNextTailTerms = 0;
    numFilled = 0;
}

void Convolver::process (juce::AudioBuffer<float>& block) noexcept
{
    for (int start = 0; start < block.getNumSamples();)
    {
        const auto count = std::min (int (partitionSize - numFilled), block.getNumSamples() - start);
        processPiece (block.getWritePointer (0, start), block.getWritePointer (1, start), size_t (count));
        start += count;
        buildNextTail();

        if (numFilled == partitionSize)
            startNextPartition();
    }
}

void Convolver::processPiece (float* left, float* right, size_t count) noexcept
{
    const auto offset = partitionSize + numFilled;

    for (size_t i = 0; i < count; ++i)
        input[offset + i] = { left[i], right[i] };

    fft.perform (input.data(), spectrum.data(), false);
    history[newest].assign (spectrum);
    sum = tail;
    sum.addProduct (history[newest], responses.front());

    for (size_t i = 0; i < spectrum.size(); ++i)
        spectrum[i] = { sum.re[i], sum.im[i] };

    fft.perform (spectrum.data(), output.data(), true);

    for (size_t i = 0; i < count; ++i)
    {
        left[i] = output[offset + i].real();
        right[i] = output[offset + i].imag();
    }

    numFilled += count;
}

void Convolver::buildNextTail() noexcept
{
    // To the next partition, the one before this is two partitions old, and the oldest that counts is as old as the impulse is long.
    const auto numTerms = history.size() > 2 ? history.size() - 2 : 0;
    const auto numDue = (numTerms * numFilled + partitionSize - 1) / partitionSize;

    for (; numNextTailTerms < numDue; ++numNextTailTerms)
    {
        const auto age = numNextTailTerms + 2;
        nextTail.addProduct (history[(newest + age - 1) % history.size()], responses[age]);
    }
}

void Convolver::startNextPartition() noexcept
{
    std::swap (tail, nextTail);
    nextTail.clear();
    numNextTailTerms = 0;

    if (history.size() > 1)
        tail.addProduct (history[newest], responses[1]);

    std::fill (std::shift_left (input.begin(), input.end(), std::ptrdiff_t (partitionSize)), input.end(), 0);
    numFilled = 0;
    newest = (newest + history.size() - 1) % history.size();
}
} // namespace tessarel
