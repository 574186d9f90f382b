#pragma once

#include "effects/FlowFilterProcessor.h"

namespace tessarel
{
/** One of the delay's two echo lines, ten seconds long. Its filter shapes what is heard, but not what is fed back.

    Audio thread, apart from prepare().
*/
class DelayLine
{
public:
    static constexpr double lengthSeconds = 10;

    struct Settings
    {
        double delaySamples;  ///< Between repeats. It is raised to the block's length.
        double offsetSamples; ///< Added before the first echo only.
        float feedback, leftGain, rightGain;
    };

    /** Keeps the echoes if the rate is the same. */
    void prepare (double sampleRate, int blockSize);

    void clear() noexcept { lineBuffer.clear(); }
    void fadeInAgain() noexcept { previousGains = {}; }

    /** First the input is written; then the same length of echoes is read out and fed back, filtered, and added to the output.
        Without the echoes time stands still.
    */
    void write (const juce::AudioBuffer<float>& input) noexcept;
    void readEchoes (int numSamples, const Settings&) noexcept;
    void addEchoesTo (juce::AudioBuffer<float>& output, const Settings&) noexcept;

    /** What readEchoes() has read, for the filter. */
    juce::AudioBuffer<float>& getEchoes() noexcept { return blockBuffer; }

    FlowFilterProcessor filter;

private:
    int getPositionBehind (double distance) const noexcept;
    int wrap (int position) const noexcept;
    void read (double delaySamples, double offsetSamples) noexcept;

    juce::AudioBuffer<float> lineBuffer, blockBuffer;
    int writePosition = 0;

    double previousDelaySamples = 1000;
    float previousFeedback = 0;
    std::array<float, 2> previousGains {};
};
} // namespace tessarel
