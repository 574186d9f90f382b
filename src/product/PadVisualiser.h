#pragma once

#include "product/TessarelProcessor.h"
#include "ui/FrameFigures.h"

namespace tessarel
{
/** The picture on the pad while it is played: the signal, drawn around each control point in that point's colour, over a
    zooming, turning, fading copy of the frames before. Message thread; it is the reader of the processor's display queue.
*/
class PadVisualiser
{
public:
    /** `pad` supplies the size, the colours and the pointer. */
    PadVisualiser (TessarelProcessor&, const juce::Component& pad);

    /** Draws the frame that follows `previous`. Returns false, having drawn nothing, when there is too little new audio, or when
        the picture has settled and nothing that it is drawn from has moved since.
    */
    bool drawFrame (juce::Image& next, const juce::Image& previous);

    /** Whether drawFrame() would draw now. It reads the audio that has come, which the next drawFrame() then draws. */
    bool hasNewAudio();

private:
    using Point = juce::Point<float>;
    static constexpr size_t numValuesShown = 512;

    bool readAudio();
    bool hasNewFigures();
    void wander();
    juce::AffineTransform feedBack (juce::Image& next, const juce::Image& previous) const;

    // Lines through one point for each value of the signal; the waveform has one more to begin it.
    using Waveform = std::array<Point, numValuesShown + 1>;
    using Rose = std::array<Point, numValuesShown>;

    Waveform makeWaveform() const;
    Rose makeRose() const;
    void drawPoint (juce::Graphics&, int pointIndex, const Waveform&, const Rose&) const;
    void drawTrail (juce::Graphics&);
    void drawEngageGlow (juce::Image& next);
    juce::Image renderEngageGlow() const;

    float sampleAt (size_t age) const { return waveBuffer[((size_t) waveWriteIndex + age) % waveBuffer.size()]; }

    TessarelProcessor& processor;
    const AudioNode::MeterReader meterReader { processor.outputNode };
    const juce::Component& pad;
    juce::Random random;

    juce::Rectangle<float> area; ///< Of the picture.
    std::array<float, numValuesShown> waveBuffer {};
    int waveWriteIndex = 0;
    float level = 0, lastLevel = 0; ///< 0..1 over the top 80 dB.

    // The feedback, which drifts at random.
    float zoom = 0.97f, spin = 0.01f, fade = 0.7f;
    Point centre { 0.5f, 0.5f };
    juce::Colour glowColour;
    juce::Image engageGlow;
    int framesUntilNewGlow = 0;

    std::optional<Point> trailPoint;
    juce::Line<float> lastSegment;

    // Silence keeps coming while a host's transport is stopped. Once a frame has left the picture as it was, the next one would
    // too, until something that the frames are drawn from moves.
    FrameFigures drawnFrom;
    bool isSettled = false, hasAudioToDraw = false;
};
} // namespace tessarel
