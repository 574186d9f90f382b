#pragma once

#include "dsp/FFTProcessor.h"

namespace tessarel
{
/** Cuts up to two channels into Hann-windowed frames a quarter of a frame apart, and overlaps the frames that an effect makes of them.

    The output lags by three quarters of a frame, and is 1.5 times as loud. The first block that does not end on a hop leaves one
    gap, just short of a hop, which adds to the lag. Audio thread, apart from prepare().
*/
class ShortTimeTransform
{
public:
    /** The frame is the block size rounded up to a power of two, and at least `minFrameSize`. */
    void prepare (int blockSize, int minFrameSize = hopsPerFrame);

    int getFrameSize() const noexcept { return inputFrames.getNumSamples(); }
    int getHopSize() const noexcept { return getFrameSize() / hopsPerFrame; }

    /** Replaces the block. `processFrame()` is called once a hop, and calls the next two. */
    template <typename ProcessFrame>
    void process (juce::AudioBuffer<float>& block, ProcessFrame&& processFrame) noexcept
    {
        for (int start = 0; start < block.getNumSamples();)
        {
            start += takeInput (block, start);

            if (numCollected == getHopSize())
            {
                processFrame();
                finishHop();
            }
        }

        giveOutput (block);
    }

    /** The bins of a channel's frame below the Nyquist frequency. They may be changed, and are good until the next call. */
    Spectrum analyse (int channel) noexcept;

    /** Adds those bins, as they are now, to a channel's output. */
    void synthesise (int channel, float gain = 1) noexcept;

    /** Keeps the bins that analyse() gave, as they are now, for the first channel of synthesiseBoth(). */
    void keepForFirst() noexcept { std::copy_n (spectrum.begin(), spectrum.size() / 2 + 1, kept.begin()); }

    /** Adds the kept bins to the first channel's output and the bins as they are now to the second's, in one transform. It
        differs from synthesise() of each by rounding alone, some 140 dB below the signal.
    */
    void synthesiseBoth() noexcept;

private:
    static constexpr int hopsPerFrame = 4, numChannels = 2;

    int takeInput (const juce::AudioBuffer<float>&, int start) noexcept;
    void finishHop() noexcept;
    void giveOutput (juce::AudioBuffer<float>&) noexcept;

    FFTProcessor transform;
    std::vector<std::complex<float>> spectrum, kept;
    std::vector<float> outputFrame, secondOutputFrame;

    juce::AudioBuffer<float> inputFrames, overlap;
    juce::AudioBuffer<float> finished; // Silent from numFinished on.
    int numCollected = 0, numFinished = 0;
};
} // namespace tessarel
