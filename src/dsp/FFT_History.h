#pragma once

#include "dsp/FFT_Frame.h"

namespace tessarel
{
class FFTProcessor;

/** A spectral picture of the last measure, in 128 overlapping frames.

    Its own thread follows the transport, and analyses each frame as soon as the source, which must be recording its history,
    has moved past that frame's window. Any thread but the audio thread may read.
*/
class FFT_History final : private juce::Thread
{
public:
    static constexpr int numFrames = 128;

    explicit FFT_History (FFTProcessor& sourceToWatch) : Thread ("Frame Allocator"), source (sourceToWatch) {}
    ~FFT_History() override { stopThread (-1); }

    /** Does nothing if it is running already. */
    void start() { startThread(); }

    /** Where in its measure a position lies, from 0 up to, but not including, 1. A measure has the time signature's beats, at
        least 2 and at most 20, and 2 without one. A transport standing at a tempo of 0 is at the start.
    */
    static double getProportionOfMeasure (const juce::AudioPlayHead::PositionInfo&);

    /** The next frame to be filled. It is 0 while the transport is stopped. */
    int getWriteIndex() const noexcept { return writeIndex; }

    /** Keeps a frame from changing while `reader` looks at it. */
    void visitFrame (int index, const std::function<void (const FFT_Frame&)>& reader) const;

    FFTProcessor& source;

private:
    void run() override;
    void process_frames();
    bool readFrame (int index, int measureSamples);

    std::atomic<int> writeIndex { 0 };

    juce::CriticalSection frameLock;
    std::array<FFT_Frame, numFrames> frames;

    // The thread's own.
    std::vector<float> window;
    std::optional<SpectralTransform> transform;
    SpectralTransform cepstrumTransform { FFT_Frame::cepstrumSize };
};
} // namespace tessarel
