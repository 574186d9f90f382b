#pragma once

#include "core/MySharedData.h"
#include "support/LockFreeQueue.h"
#include "ui/CachedLayer.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** A polar scope that feeds back on itself: each frame is drawn over the last, turned and zoomed a little.

    Its look drifts on the first beat of a bar, and all the time while the host is stopped. It is the only reader of its queue.
    Message thread.
*/
class CircleScope final : public SyncRepaintComponent
{
public:
    explicit CircleScope (LockFreeQueue::Ptr);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    bool hasNewFrame() override;
    void drift();
    juce::Path traceNewSamples (float imageHeight);
    void drawFrame (juce::Image& target, const juce::Image& previous);

    const LockFreeQueue::Ptr queue;
    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::Random random;

    std::array<juce::Image, 2> images; // The newest first.
    bool isBlank = true;               ///< Both images are transparent, so the feedback changes nothing.
    bool hasDrawnTrace = false;
    std::array<float, 512> samples {};

    float angle = 0;
    juce::Point<float> lastPoint;
    juce::AffineTransform feedbackTransform;

    CachedLayer vignette; ///< Darkens the sides; a radial gradient is too dear to fill at every frame.
    juce::Colour vignetteBackground;

    juce::Colour traceColour = juce::Colours::darkblue;
    juce::Point<float> centre { 0.5f, 0.5f }; // In image heights.
    float hueDrift = 0, saturation = 0.3f, fade = 0.75f, zoom = 0.03f;
    float rotation = 0.03f; // Quarter turns.
};
} // namespace tessarel
