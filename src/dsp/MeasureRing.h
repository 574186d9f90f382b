#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <span>

namespace tessarel
{
/** Fills `mono` with the mean of the block's first two channels, or with its only one, from `start` on. */
void mixToMono (const juce::AudioBuffer<float>& block, int start, std::span<float> mono) noexcept;

/** One musical measure of mono audio, in which every sample lies at its place in the measure.

    The audio thread writes, and leaves a block out rather than wait for the other thread, which reads and resizes.
*/
class MeasureRing
{
public:
    /** Audio thread. The time may be negative. */
    void write (const juce::AudioBuffer<float>& block, juce::int64 timeInSamples) noexcept;

    /** Clears the ring if the length is new. */
    void setLength (int numSamples);
    void clear();

    /** Copies a window, which may wrap, unless the ring is empty or the audio thread is in the middle of that window. */
    bool read (int start, std::span<float> window) const;

private:
    juce::SpinLock lock;
    std::vector<float> samples;
    size_t writePosition = 0;
    bool isClear = true;
};
} // namespace tessarel
