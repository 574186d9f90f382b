#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "ui/ParamGesture.h"
#include "ui/Shine.h"

namespace tessarel
{
class GrainSampler;

/** The level of the measure being recorded, under the grain and its grids. It is also the pad that plays the effect: a press switches
    that on, across is the grain's position and up is its length. Message thread.
*/
class MeasureViewer final : public ColorShiftingComponent,
                            private juce::ChangeListener
{
public:
    explicit MeasureViewer (GrainSampler*);
    ~MeasureViewer() override;

    /** Adds what has been recorded since the last call to the picture. Its own clock calls it. */
    void followCapture();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    void drawColumns (int first, int last, int samplesPerColumn);
    void paintGrain (juce::Graphics&, float pixelsPerSample) const;
    void paintGrid (juce::Graphics&, float spacing, float y, float height) const;

    GrainSampler& sampler;

    juce::Image envelope { juce::Image::RGB, 300, 50, false }; // The lower half of what is shown.
    int lastDrawnPosition = 0;
    float lastDrawnY = 0;

    std::optional<ParamGesture> positionGesture, lengthGesture;
    FrameClock clock { *this, 20, [this] { followCapture(); } };

    CachedShine shine;
};
} // namespace tessarel
