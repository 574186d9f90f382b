#pragma once

#include "dsp/LiveResampler.h"
#include "dsp/SkipFader.h"

namespace tessarel
{
/** The moving stereo delay of the vibrato, the chorus and the flanger.

    Where a wave with steps makes the read position jump, the old position fades out under the new one. The output fades in over its first
    1000 samples. Audio thread, apart from prepare() and getDelayShare().
*/
class ModulatedDelay
{
public:
    void prepare (int ringSamples, int blockSize);

    /** Returns the block delayed by 1 + baseSamples + sweepSamples * (1 - wave), in two channels, good until the next call. The sweep
        glides there from the last block's.
    */
    juce::AudioBuffer<float>& process (const juce::AudioBuffer<float>& block, std::span<const float> wave, double sweepSamples,
                                       double baseSamples = 0) noexcept;

    /** Any thread. The delay at the end of the last block, as a share of the ring. */
    float getDelayShare() const noexcept { return delayShare; }

private:
    double wrap (double position) const noexcept;

    void planSteps (std::span<const float> wave, double sweepSamples, double baseSamples) noexcept;
    void fadeOverJumps (double startPosition) noexcept;

    LiveResampler resampler;
    SkipFader skipFader;
    juce::AudioBuffer<float> delayBuffer, wetBuffer;
    std::vector<float> readSteps;

    int writePosition = 0;
    double lastSweepSamples = 0, lastDelaySamples = 0;
    std::atomic<float> delayShare { 0.0f };
};
} // namespace tessarel
