#pragma once

#include "dsp/LiveResampler.h"

namespace tessarel
{
/** The moving stereo delay of the vibrato, the chorus and the flanger.

    Where a wave with steps makes the read position jump, what was heard goes on playing from the old position, fading out under
    the new one. The output fades in over its first 1000 samples. Audio thread, apart from prepare() and getDelayShare().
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

    /** block = block * dryGain + what process() last returned * wetGain, over the channels that both have. */
    void mixInto (juce::AudioBuffer<float>& block, float dryGain, float wetGain) noexcept;

    /** Any thread. The delay at the end of the last block, as a share of the ring. */
    float getDelayShare() const noexcept { return delayShare; }

    /** A position in a ring of `length`: to the last bit what fmod (fmod (position, length) + length, length) gives, at less cost. */
    static double wrap (double position, double length) noexcept;

private:
    /** The playback that a jump left. It is read as it goes, since a short delay would otherwise reach past what has been written. */
    struct Tail
    {
        bool isPlaying() const noexcept { return played < length; }

        double delaySamples = 0; // Behind the sample being written.
        float rate = 0, gain = 0;
        int length = 0, played = 0, firstSample = 0;
    };

    void write (const juce::AudioBuffer<float>& block) noexcept;
    double wrap (double position) const noexcept { return wrap (position, delayBuffer.getNumSamples()); }

    void planSteps (std::span<const float> wave, double sweepSamples, double baseSamples) noexcept;
    void addTailsAtJumps (double startPosition, float startGain, int blockStart) noexcept;
    void startTail (int sample, double position, float rate, float gain, int blockStart) noexcept;
    void playTails (int blockStart) noexcept;

    LiveResampler resampler;
    juce::AudioBuffer<float> delayBuffer, wetBuffer;
    std::vector<float> readSteps;
    std::array<Tail, 8> tails;
    bool anyTailPlays = false;

    int writePosition = 0;
    double lastSweepSamples = 0, lastDelaySamples = 0;
    std::atomic<float> delayShare { 0.0f };
};
} // namespace tessarel
