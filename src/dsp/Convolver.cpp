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
      tail (input.size()), sum (tail)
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
    numFilled = 0;
}

void Convolver::process (juce::AudioBuffer<float>& block) noexcept
{
    for (int start = 0; start < block.getNumSamples();)
    {
        const auto count = std::min (int (partitionSize - numFilled), block.getNumSamples() - start);
        processPiece (block.getWritePointer (0, start), block.getWritePointer (1, start), size_t (count));
        start += count;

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

void Convolver::startNextPartition() noexcept
{
    std::fill (std::shift_left (input.begin(), input.end(), std::ptrdiff_t (partitionSize)), input.end(), 0);
    numFilled = 0;
    newest = (newest + history.size() - 1) % history.size();
    tail.clear();

    for (size_t age = 1; age < history.size(); ++age)
        tail.addProduct (history[(newest + age) % history.size()], responses[age]);
}
} // namespace tessarel
