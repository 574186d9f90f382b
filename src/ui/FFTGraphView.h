#pragma once

#include "ui/FrameFigures.h"
#include "ui/SpectrumOptions.h"

namespace tessarel
{
/** The live spectrum of an analyser: a crisp line over a soft, drifting trail.

    It is not a component. Its thread renders at half resolution and scales up each frame that a paint will find, and its owner
    calls setSize() from resized() and paintOn() from paint(), on the message thread. The thread rests while nobody paints. The
    analyser must outlive the view.
*/
class FFTGraphView final : private juce::Thread
{
public:
    using GraphOptions = SpectrumOptions;

    explicit FFTGraphView (FFTProcessor*);
    ~FFTGraphView() override;

    void setSize (int width, int height);

    /** Draws at the origin, at the size given to setSize(). */
    void paintOn (juce::Graphics&);

    /** Whether the thread has rendered a frame since the last paintOn(). Its owner asks at each frame, which also wakes the thread
        when the analyser has audio for it: a thread that rests because nobody painted would otherwise never be asked to paint again.
    */
    bool hasNewFrame();

    /** How much of the trail survives each frame; 0 for none. */
    void setFadeMultiple (float multiple) { fadeMultiple = multiple; }

    /** The colours from left to right. The gradient's own end points do not matter. */
    void setGradient (const juce::ColourGradient&);

    /** Dims all but a region, given in proportions of the width. Does nothing unless `options` has the highlight colouring. */
    void setHighlight (juce::Colour, float centre, float halfWidth);

    /** How many frames the thread has drawn into its trail, and how many of them it has scaled up for a paint to show. */
    struct FrameCounts
    {
        juce::uint32 drawn = 0, shown = 0;
    };

    FrameCounts getFrameCounts() const;

    juce::Rectangle<int> getRenderBounds() const;
    int getNumBands() const;

    /** Shows the analyser's difference spectrum, from `diffMin` at the bottom to `diffMax` at the top. */
    std::atomic<bool> isDiff { false };
    std::atomic<float> diffMin { -24.0f }, diffMax { 24.0f };

    GraphOptions options;

private:
    void run() override;
    void keepAwake();
    void renderFrame();
    bool hasNewFigures (const std::vector<float>& bands, bool showsDifference);
    void holdPeaks (const std::vector<float>& bands, bool showsDifference);
    juce::Path makeOutline (bool showsDifference) const;
    void ageTrail();
    bool countDrawnFrame();
    void showFrame (const juce::Path& outline);
    juce::ColourGradient gradientAcross (int width) const;

    FFTProcessor* const processor;
    std::atomic<float> fadeMultiple { 0.9f };
    std::atomic<juce::uint32> lastUseMs { 0 };
    std::atomic<bool> isResting { false };

    /** Held for a whole frame, and so never taken for painting. */
    mutable std::mutex renderLock;
    juce::Image workImage;
    juce::Image scaledImage; ///< At the view's size, for the next frame to be shown.
    std::vector<float> peakValues;
    int activity = 0; ///< Percent. New outlines fade in with it.
    FrameFigures drawnFrom;
    bool isSettled = false;  ///< The last frame left the picture as it was, or as good as.
    int framesUnchanged = 0; ///< Drawn from the same figures.
    juce::Random random;

    /** Guards what is shown. Taken after `renderLock`. */
    mutable std::mutex imageLock;
    juce::Rectangle<int> viewBounds;
    juce::Image shownImage; ///< At the view's size, with its line.
    juce::uint32 numDrawnFrames = 0, numShownFrames = 0, numPaintedFrames = 0;
    juce::ColourGradient gradient; ///< Its end points are proportions of the width.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTGraphView)
};
} // namespace tessarel
