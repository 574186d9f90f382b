#include "dsp/MeasureRing.h"

namespace tessarel
{
void mixToMono (const juce::AudioBuffer<float>& block, int start, std::span<float> mono) noexcept
{
    const auto* left = block.getReadPointer (0, start);
    const auto* right = block.getReadPointer (std::min (1, block.getNumChannels() - 1), start);
    std::transform (left, left + mono.size(), right, mono.begin(), [] (float l, float r) { return 0.5f * (l + r); });
}

void MeasureRing::write (const juce::AudioBuffer<float>& block, juce::int64 timeInSamples) noexcept
{
    const juce::SpinLock::ScopedTryLockType attempt (lock);

    if (! attempt.isLocked() || samples.empty())
        return;

    writePosition = size_t (juce::negativeAwareModulo (timeInSamples, juce::int64 (samples.size())));
    isClear = false;

    for (int start = 0; start < block.getNumSamples();)
    {
        const auto count = std::min (size_t (block.getNumSamples() - start), samples.size() - writePosition);
        mixToMono (block, start, std::span (samples).subspan (writePosition, count));
        start += int (count);
        writePosition = (writePosition + count) % samples.size();
    }
}

void MeasureRing::setLength (int numSamples)
{
    const juce::SpinLock::ScopedLockType scope (lock);

    if (numSamples >= 0 && size_t (numSamples) != samples.size())
    {
        samples.assign (size_t (numSamples), 0);
        writePosition = 0;
    }
}

void MeasureRing::clear()
{
    const juce::SpinLock::ScopedLockType scope (lock);
    writePosition = 0;

    if (! std::exchange (isClear, true))
        std::ranges::fill (samples, 0.0f);
}

bool MeasureRing::read (int start, std::span<float> window) const
{
    const juce::SpinLock::ScopedLockType scope (lock);
    const auto length = samples.size();

    if (size_t (start) >= length || (writePosition + length - size_t (start)) % length < window.size())
        return false;

    // The write position lies outside the window, so the window is shorter than the ring and wraps at most once.
    const auto beforeWrap = std::min (window.size(), length - size_t (start));
    std::copy_n (samples.begin(), window.size() - beforeWrap, std::copy_n (samples.begin() + start, beforeWrap, window.begin()));
    return true;
}
} // namespace tessarel
