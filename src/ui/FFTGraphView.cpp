#include "ui/FFTGraphView.h"

#include "dsp/FFTProcessor.h"
#include "support/ThreadStops.h"
#include "ui/FrameCue.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr int frameIntervalMs = 20, stopTimeoutMs = 2000;
constexpr juce::uint32 restAfterMs = 2000, silentAfterMs = 100;
constexpr int minViewSize = 50;
constexpr float peakFallPerFrame = 0.25f;
constexpr float decadesInView = 8.0f;

// The trail keeps at most this much of itself each frame, so an outline drawn this many frames ago has faded below one level of 255.
constexpr auto mostTrailKept = 0.98f;
const auto framesForTrailToFade = (int) std::ceil (std::log (1.0f / 255) / std::log (mostTrailKept));

const juce::PathStrokeType outlineStroke (1.2f, juce::PathStrokeType::curved);

int renderSizeFor (int viewSize)
{
    return juce::jlimit (20, 1024, viewSize / 2);
}

/** Round the colour wheel, fading out at both ends. */
juce::ColourGradient rainbow()
{
    const auto base = juce::Colours::purple.withSaturation (0.7f).withBrightness (0.65f);
    auto gradient = juce::ColourGradient::horizontal (base.withAlpha (0.0f), 0.0f, base.withRotatedHue (0.95f).withAlpha (0.0f), 1.0f);

    for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
        gradient.addColour (stop, base.withRotatedHue (stop));

    return gradient;
}

void spanWholeWidth (juce::ColourGradient& gradient)
{
    gradient.point1 = {};
    gradient.point2 = { 1.0f, 0.0f };
}
} // namespace

FFTGraphView::FFTGraphView (FFTProcessor* analyser)
    : Thread ("FFT_Render_Thread"), options (analyser), processor (analyser), gradient (rainbow())
{}

FFTGraphView::~FFTGraphView()
{
    stopThreadWithin (*this, stopTimeoutMs);
}

void FFTGraphView::setSize (int width, int height)
{
    {
        const std::scoped_lock rendering (renderLock);
        const std::scoped_lock showing (imageLock);

        viewBounds = { width, height };
        workImage = juce::Image (juce::Image::ARGB, renderSizeFor (width), renderSizeFor (height), true, juce::SoftwareImageType());
        peakValues.assign ((size_t) juce::jlimit (128, 512, workImage.getWidth()), 0.0f);
        scaledImage = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true, juce::SoftwareImageType());
        shownImage = scaledImage.createCopy();
        ++numShownFrames;
        isSettled = false;
        framesUnchanged = 0;
    }

    keepAwake();
}

juce::Rectangle<int> FFTGraphView::getRenderBounds() const
{
    const std::scoped_lock lock (imageLock);
    return { renderSizeFor (viewBounds.getWidth()), renderSizeFor (viewBounds.getHeight()) };
}

FFTGraphView::FrameCounts FFTGraphView::getFrameCounts() const
{
    const std::scoped_lock lock (imageLock);
    return { numDrawnFrames, numShownFrames };
}

int FFTGraphView::getNumBands() const
{
    const std::scoped_lock lock (renderLock);
    return (int) peakValues.size();
}

//==============================================================================
void FFTGraphView::setGradient (const juce::ColourGradient& colours)
{
    const std::scoped_lock lock (imageLock);
    gradient = colours;
    spanWholeWidth (gradient);
}

void FFTGraphView::setHighlight (juce::Colour colour, float centre, float halfWidth)
{
    if (options.color != GraphOptions::highlight)
        return;

    const auto dim = colour.withMultipliedSaturation (0.33f).withMultipliedBrightness (0.5f);
    const auto reach = std::max (halfWidth, 0.001f);

    const std::scoped_lock lock (imageLock);
    gradient = juce::ColourGradient::horizontal (dim, centre - reach, dim, centre + reach);
    gradient.addColour (0.5, colour);
}

juce::ColourGradient FFTGraphView::gradientAcross (int width) const
{
    auto scaled = gradient;
    scaled.point1 *= (float) width;
    scaled.point2 *= (float) width;
    return scaled;
}

void FFTGraphView::paintOn (juce::Graphics& g)
{
    keepAwake();
    const std::scoped_lock lock (imageLock);
    numPaintedFrames = numShownFrames;

    if (viewBounds.getWidth() < minViewSize || viewBounds.getHeight() < minViewSize)
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    drawImageAt (g, shownImage);
}

bool FFTGraphView::hasNewFrame()
{
    if (processor != nullptr && processor->getNumReadyInQueue() >= processor->getFFTSize() / 4)
        keepAwake();

    const std::scoped_lock lock (imageLock);
    return numShownFrames != numPaintedFrames;
}

//==============================================================================
void FFTGraphView::keepAwake()
{
    lastUseMs = juce::Time::getMillisecondCounter();

    if (processor != nullptr && ! isThreadRunning())
        startThread();
    else if (isResting.exchange (false))
        notify();
}

void FFTGraphView::run()
{
    while (! threadShouldExit())
    {
        const auto lastUse = lastUseMs.load();
        isResting = juce::Time::getMillisecondCounter() - lastUse > restAfterMs;
        wait (isResting ? -1 : frameIntervalMs);

        if (! threadShouldExit() && processor->getNumReadyInQueue() >= processor->getFFTSize() / 4)
            renderFrame();
    }
}

void FFTGraphView::renderFrame()
{
    const std::scoped_lock rendering (renderLock);

    if (workImage.isNull())
        return;

    const auto showsDifference = isDiff.load();
    const auto numBands = (int) peakValues.size();
    const auto bands = showsDifference ? processor->getMelDiffSpec (numBands) : processor->getMelSpectrum (numBands, true);

    // Silence keeps the analyser fed. Once a frame has left the picture as it was, so would the next, until the spectrum moves; and
    // once the same outline has been drawn for as long as the trail takes to fade, only the trail's random fading still moves.
    framesUnchanged = hasNewFigures (bands, showsDifference) ? 0 : framesUnchanged + 1;

    if (isSettled && framesUnchanged > 0)
        return;

    holdPeaks (bands, showsDifference);

    auto outline = makeOutline (showsDifference);
    ageTrail();

    {
        juce::Graphics g (workImage);

        {
            const std::scoped_lock showing (imageLock);
            g.setGradientFill (gradientAcross (workImage.getWidth()));
        }

        g.setOpacity ((showsDifference ? 0.1f : 0.075f) * (float) activity / 100.0f);

        if (showsDifference)
            g.strokePath (outline, outlineStroke);
        else
            g.fillPath (outline);
    }

    // The trail moves on with every frame, but only a frame that a paint will find is scaled up: while the last one still waits
    // for its paint, a display showing fewer frames than are drawn would never see this one. The next frame after that paint is.
    if (const auto isShownFrameUnpainted = countDrawnFrame(); isShownFrameUnpainted)
    {
        isSettled = false; // What is drawn has moved on from what is shown.
        return;
    }

    showFrame (outline);
}

/** Returns whether the last frame shown still waits for its paint. */
bool FFTGraphView::countDrawnFrame()
{
    const std::scoped_lock showing (imageLock);
    ++numDrawnFrames;
    return numShownFrames != numPaintedFrames;
}

void FFTGraphView::showFrame (const juce::Path& outline)
{
    juce::ColourGradient lineColours;

    {
        const std::scoped_lock showing (imageLock);
        lineColours = gradientAcross (scaledImage.getWidth());
    }

    // Scaled up and given its line here, so that a paint only copies the picture.
    const auto toView = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                            .getTransformToFit (workImage.getBounds().toFloat(), scaledImage.getBounds().toFloat());
    scaledImage.clear (scaledImage.getBounds());
    drawImageTransformedOver (scaledImage, workImage, toView);

    {
        juce::Graphics g (scaledImage);
        g.setGradientFill (lineColours);
        g.setOpacity (0.85f);
        g.strokePath (outline, outlineStroke, toView);
    }

    {
        const std::scoped_lock showing (imageLock);

        if ((isSettled = framesUnchanged >= framesForTrailToFade || hasSamePixels (scaledImage, shownImage)))
            return;

        std::swap (shownImage, scaledImage);
        ++numShownFrames;
    }

    // Its owner may be resting until something moves.
    FrameCue::noteThreadPicture();
}

/** Whether anything that a frame is drawn from, but for the trail's random drift, differs from the last frame's. */
bool FFTGraphView::hasNewFigures (const std::vector<float>& bands, bool showsDifference)
{
    drawnFrom.begin().addAll (bands).addAll (peakValues).add (showsDifference).add (diffMin.load()).add (diffMax.load()).add (activity);

    const std::scoped_lock showing (imageLock);

    for (int i = 0; i < gradient.getNumColours(); ++i)
        drawnFrom.add (gradient.getColour (i)).add (gradient.getColourPosition (i));

    return drawnFrom.changed();
}

void FFTGraphView::holdPeaks (const std::vector<float>& bands, bool showsDifference)
{
    for (size_t i = 0; i < std::min (bands.size(), peakValues.size()); ++i)
    {
        auto& held = peakValues[i];

        if (! std::isfinite (held) || (showsDifference ? std::abs (bands[i]) > std::abs (held) : bands[i] > held))
            held = bands[i];
        else
            held -= juce::jlimit (-peakFallPerFrame, peakFallPerFrame, held);
    }
}

juce::Path FFTGraphView::makeOutline (bool showsDifference) const
{
    const auto area = workImage.getBounds().toFloat();
    juce::Path outline;
    outline.startNewSubPath (area.getBottomLeft());
    auto hasLeftEdge = false;

    for (size_t i = 0; i < peakValues.size(); ++i)
    {
        const auto held = peakValues[i];

        if (! std::isfinite (held))
            continue;

        const auto y = showsDifference ? juce::jmap (held, diffMin.load(), diffMax.load(), 1.0f, 0.0f) : 0.99f - held / decadesInView;
        const auto point = area.getRelativePoint ((float) i / (float) peakValues.size(), y);

        if (! std::exchange (hasLeftEdge, true))
            outline.lineTo (point.withX (0.0f));

        outline.lineTo (point);
    }

    outline.lineTo (area.getBottomRight());
    return outline;
}

/** Fades the trail and lets it drift up and to the right. It goes grey once the analyser is no longer fed. */
void FFTGraphView::ageTrail()
{
    const auto lastBlockMs = processor->lastBlockTime.load();
    const auto isActive = juce::Time::getMillisecondCounter() - lastBlockMs <= silentAfterMs;
    activity = juce::jlimit (0, 100, activity + (isActive ? 10 : -5));

    multiplyAlphas (workImage, std::min (fadeMultiple + 0.1f * random.nextFloat(), mostTrailKept));

    if (const auto drift = workImage.getWidth() / 200; drift > 0)
        workImage.moveImageSection (drift, 0, 0, drift, workImage.getWidth() - drift, workImage.getHeight() - drift);

    if (! isActive)
        workImage.desaturate();
}
} // namespace tessarel
