#include "editors/CircleScope.h"

#include "style/StyleSheet.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr float radiansPerSample = 0.05f;
constexpr int fewestSamples = 4, maxImageWidth = 1280, maxImageHeight = 720;
} // namespace

CircleScope::CircleScope (LockFreeQueue::Ptr source) : queue (std::move (source))
{
    // The audio thread fills the queue as it plays, and the frames of a fade ask for the next.
    restWhileNothingMoves();
    setOpaque (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void CircleScope::resized()
{
    if (getWidth() > 40 && getHeight() > 10)
        for (auto& image : images) // Cleared, so still blank.
            image = { juce::Image::ARGB, std::min (getWidth(), maxImageWidth), std::min (getHeight(), maxImageHeight), true };
}

void CircleScope::drift()
{
    const auto wander = [this] (float& value, float stride, float low, float high, float bias = 0.5f)
    { value = std::clamp (value + stride * (bias - random.nextFloat()), low, high); };

    wander (centre.x, 0.02f, 0.45f, 0.55f);
    wander (centre.y, 0.02f, 0.45f, 0.55f);

    if (sharedData->playHead.getCurrentBeat() == 1 || ! sharedData->playHead.isPlaying())
    {
        wander (fade, 0.01f, 0.6f, 0.9f);
        wander (hueDrift, 0.015f, -0.025f, 0.025f);
        wander (saturation, 0.1f, 0, 1, 0.625f);
        wander (zoom, 0.01f, -0.02f, 0.1f);
        wander (rotation, 0.01f, -0.04f, 0.04f);
    }

    traceColour = traceColour.withRotatedHue (hueDrift / 2).withSaturation (saturation);
}

// The oldest of the samples moves with the picture, so that the trace joins on, and the newest not at all.
juce::Path CircleScope::traceNewSamples (float imageHeight)
{
    const auto count = queue->readToArray (samples, 0);
    juce::Path trace;

    if (count < fewestSamples)
        return trace;

    trace.startNewSubPath (lastPoint.transformedBy (feedbackTransform));

    for (int i = 0; i < count; ++i)
    {
        angle = std::fmod (angle + radiansPerSample, juce::MathConstants<float>::twoPi);

        const auto sample = samples[size_t (i)];
        const auto radius = std::isfinite (sample) ? sample / 5 : 0.0f;
        const auto point = juce::Point (0.5f + radius * std::cos (angle), 0.5f + radius * std::sin (angle)) * imageHeight;

        lastPoint = point + (point.transformedBy (feedbackTransform) - point) * (1 - float (i) / float (count));
        trace.lineTo (lastPoint);
    }

    return trace;
}

void CircleScope::drawFrame (juce::Image& target, const juce::Image& previous)
{
    const auto area = target.getBounds().toFloat();
    const auto from = lastPoint, pivot = centre * area.getHeight();
    const auto trace = traceNewSamples (area.getHeight());

    feedbackTransform = juce::AffineTransform::rotation (rotation * juce::MathConstants<float>::halfPi, pivot.x, pivot.y)
                            .scaled (1 + zoom, 1 + zoom, pivot.x, pivot.y);
    multiplyAlphas (target, fade);
    drawImageTransformedOver (target, previous, feedbackTransform);

    hasDrawnTrace = ! trace.getBounds().isEmpty() && from != lastPoint;

    if (! hasDrawnTrace)
        return;

    juce::Graphics g (target);
    g.setGradientFill ({ traceColour.withMultipliedAlpha (fade), from, traceColour, lastPoint, true });
    g.strokePath (trace, { 1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    g.setGradientFill (
        { juce::Colours::transparentBlack, area.getCentre(), traceColour.withRotatedHue (0.2f), area.getCentre() / 2, true });
    g.strokePath (trace, juce::PathStrokeType (1.2f));
}

// The feedback turns and zooms the picture at every frame, and fades it away once no new samples come.
bool CircleScope::hasNewFrame()
{
    return ! isBlank || queue->getNumReady() > 0;
}

void CircleScope::paint (juce::Graphics& g)
{
    refreshColors();

    const auto area = getLocalBounds().toFloat();
    const auto background = findColour (StyleSheet::deepBackgroundColourId);
    g.fillAll (background);

    if (images[0].isNull())
        return;

    drift();
    std::swap (images[0], images[1]);
    drawFrame (images[0], images[1]);

    // Drawing a trace is what keeps a picture from fading out, so only after a frame without one is the picture looked at.
    isBlank = ! hasDrawnTrace && isTransparent (images[0]) && isTransparent (images[1]);

    if (images[0].getBounds() == getLocalBounds())
    {
        drawImageAt (g, images[0]);
    }
    else
    {
        // The feedback has made the picture soft enough.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (images[0], area);
    }

    const auto isStale = std::exchange (vignetteBackground, background) != background;
    vignette.paint (g, getLocalBounds(), isStale, juce::Image::ARGB,
                    [area, background] (juce::Graphics& layer)
                    {
                        const auto middle = area.getCentreY();
                        layer.setGradientFill (
                            { background.withAlpha (0.0f), middle, middle, background.withAlpha (0.33f), area.getRight(), middle, true });
                        layer.fillRect (area);
                    });
}
} // namespace tessarel
