#include "product/PadVisualiser.h"

#include "host/EffectsHost.h"
#include "style/StyleSheet.h"
#include "ui/FigureClipping.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr auto fewestNewValues = 11;
constexpr auto levelRangeDb = 80.0f;

float positionInCurrentRange (const MidiParam& param)
{
    const auto low = param.convertTo0to1 (param.getCurrentRange().getStart()),
               high = param.convertTo0to1 (param.getCurrentRange().getEnd());
    return high > low ? std::clamp ((param.getParamValueProp() - low) / (high - low), 0.0f, 1.0f) : 0.0f;
}

/** Whether three points lie on one line, to within a few hundredths of a degree. */
bool isInLine (juce::Point<float> start, juce::Point<float> through, juce::Point<float> end)
{
    const auto toThrough = through - start, toEnd = end - start;
    const auto cross = toThrough.x * toEnd.y - toThrough.y * toEnd.x;
    return std::abs (cross) <= 1.0e-3f * toThrough.getDistanceFromOrigin() * toEnd.getDistanceFromOrigin();
}

/** Where a figure lies on the picture. Figures are cut to what can be seen once placed, since one centred near an edge lies
    mostly beyond it.
*/
template <size_t numPoints>
std::array<juce::Point<float>, numPoints> place (const std::array<juce::Point<float>, numPoints>& figure,
                                                 const juce::AffineTransform& placement)
{
    std::array<juce::Point<float>, numPoints> placed;
    std::ranges::transform (figure, placed.begin(), [&] (auto p) { return p.transformedBy (placement); });
    return placed;
}

juce::PathStrokeType curvedStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt };
}
} // namespace

PadVisualiser::PadVisualiser (TessarelProcessor& shown, const juce::Component& padComponent)
    : processor (shown), pad (padComponent), glowColour (pad.findColour (StyleSheet::outlineColourId).withRotatedHue (0.1f))
{}

bool PadVisualiser::drawFrame (juce::Image& next, const juce::Image& previous)
{
    if (processor.isLoadingOrSaving() || ! (std::exchange (hasAudioToDraw, false) || readAudio()))
        return false;

    area = next.getBounds().toFloat();
    wander();
    const auto drift = feedBack (next, previous);

    if (trailPoint)
        trailPoint = trailPoint->transformedBy (drift);

    {
        // Finished with before the glow, which is laid onto the pixels themselves.
        juce::Graphics g (next);
        const auto waveform = makeWaveform();
        const auto rose = makeRose();

        for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
            drawPoint (g, i, waveform, rose);

        if (pad.isMouseOver (true))
            drawTrail (g);
    }

    if (processor.value (TessarelProcessor::engage) != 0)
        drawEngageGlow (next);

    isSettled = hasSamePixels (next, previous);
    return true;
}

bool PadVisualiser::hasNewAudio()
{
    if (! processor.isLoadingOrSaving() && ! hasAudioToDraw)
        hasAudioToDraw = readAudio();

    return hasAudioToDraw && ! processor.isLoadingOrSaving();
}

/** Reads the audio that has come, and says whether a frame drawn from it could change the picture. */
bool PadVisualiser::readAudio()
{
    if (processor.displayQueue->getNumReady() < fewestNewValues)
        return false;

    waveWriteIndex = (waveWriteIndex + processor.displayQueue->readToArray (waveBuffer, waveWriteIndex)) % (int) waveBuffer.size();

    // A wild value would make a path that takes for ever to fill.
    for (auto& value : waveBuffer)
        value = std::isnan (value) ? 0.0f : std::clamp (value, -4.0f, 4.0f);

    level = std::clamp (1 + juce::Decibels::gainToDecibels (processor.outputNode.getOutputLevel (-1)) / levelRangeDb, 0.0f, 1.0f);
    return hasNewFigures() || ! isSettled;
}

/** Whether anything that a frame draws from, other than the feedback's random drift, has moved since the last frame. */
bool PadVisualiser::hasNewFigures()
{
    drawnFrom.begin()
        .addAll (waveBuffer)
        .add (level)
        .add (pad.getWidth())
        .add (pad.getHeight())
        .add (pad.isMouseOver (true))
        .add (pad.isMouseButtonDown())
        .add (pad.isMouseOver (true) ? pad.getMouseXYRelative() : juce::Point<int>())
        .add (processor.value (TessarelProcessor::engage));

    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
    {
        const auto point = processor.getControlPoint (i);
        const auto* slot = processor.getEffectsHost()->getEffect (point.plugIndex);
        const auto& control = processor.getControl (i);

        drawnFrom.add (point.enabled)
            .add (point.radial)
            .add (point.start)
            .add (point.end)
            .add (slot != nullptr ? slot->getWetLevel() : 0.0f)
            .add (positionInCurrentRange (control))
            .add (control.getParam()->getColor());
    }

    for (const auto colourId :
         { StyleSheet::outlineColourId, StyleSheet::accentColourId, StyleSheet::panelColourId, StyleSheet::deepBackgroundColourId })
        drawnFrom.add (pad.findColour (colourId));

    return drawnFrom.changed();
}

void PadVisualiser::wander()
{
    const auto isDownbeat = processor.sharedData->playHead.getCurrentBeat() == 1;
    const auto jolt = ! isDownbeat ? 1.0f : random.nextInt (6) == 0 ? 8.0f : random.nextInt (4) == 0 ? 4.0f : 2.0f;
    const auto step = [&] (float size) { return (0.5f - random.nextFloat()) * jolt * size; };

    zoom = std::clamp (zoom + step (0.005f), 0.93f, 1.07f);
    spin = std::clamp (spin + step (0.003f), -0.1f, 0.1f);
    fade = std::clamp (fade + step (0.01f), 0.9f, 0.999f);
    centre = { std::clamp (centre.x + step (0.01f), 0.2f, 0.8f), std::clamp (centre.y + step (0.01f), 0.2f, 0.8f) };
    glowColour = glowColour.withRotatedHue (step (0.01f));

    if (const auto mouse = pad.getMouseXYRelative().toFloat(); pad.isMouseOver())
        centre = { 1 - mouse.x / (float) pad.getWidth(), 1 - mouse.y / (float) pad.getHeight() };
}

juce::AffineTransform PadVisualiser::feedBack (juce::Image& next, const juce::Image& previous) const
{
    const auto pivot = area.getRelativePoint (centre.x, centre.y);
    const auto drift = juce::AffineTransform::rotation (spin * 0.3f * juce::MathConstants<float>::halfPi, pivot.x, pivot.y)
                           .scaled (zoom, zoom, pivot.x, pivot.y);

    // The previous frame alone, faded. Laid over the one before it, whatever the two share would build up to full opacity, frame
    // after frame, and never fade: a trail that the pointer left where it stood would wander the pad until it had darkened all of it.
    clearTo (next, juce::Colours::transparentBlack);
    drawImageTransformedOver (next, previous, drift);
    multiplyAlphas (next, fade);
    return drift;
}

//==============================================================================
/** Across the picture's width, centred on the origin. */
PadVisualiser::Waveform PadVisualiser::makeWaveform() const
{
    const auto pixelsPerValue = area.getWidth() / (float) (waveBuffer.size() - 1);
    Waveform waveform;
    waveform.front() = { -area.getWidth() / 2, 0 };

    for (size_t k = 0; k < waveBuffer.size(); ++k)
        waveform[k + 1] = { (float) k * pixelsPerValue - area.getWidth() / 2, 20 * sampleAt (k) };

    return waveform;
}

/** Some thirteen turns around the origin, in units of the square that it is drawn into. */
PadVisualiser::Rose PadVisualiser::makeRose() const
{
    Rose rose;

    for (size_t k = 0; k < waveBuffer.size(); ++k)
        rose[k] = Point().getPointOnCircumference ((15 * sampleAt (k) + 50) / 200, (float) k / juce::MathConstants<float>::twoPi);

    return rose;
}

void PadVisualiser::drawPoint (juce::Graphics& g, int pointIndex, const Waveform& waveform, const Rose& rose) const
{
    const auto point = processor.getControlPoint (pointIndex);

    if (! point.enabled)
        return;

    const auto& control = processor.getControl (pointIndex);
    const auto* slot = processor.getEffectsHost()->getEffect (point.plugIndex);
    const auto wet = slot != nullptr ? slot->getWetLevel() : 0.0f;
    const auto amount = positionInCurrentRange (control) * 0.66f + level * 0.15f;

    const auto colour = control.getParam()
                            ->getColor()
                            .withMultipliedSaturation ((level * 0.3f + amount * 0.2f + 1) * wet * 0.8f + 0.2f)
                            .withMultipliedBrightness (level * 0.5f + amount * 0.3f + wet * 0.7f + 0.1f);
    const auto outer = colour.withAlpha (0.0f).withRotatedHue (0.125f);

    const juce::Line line (area.getRelativePoint (point.start.x, point.start.y), area.getRelativePoint (point.end.x, point.end.y));
    const auto start = line.getStart();

    // What the figures are cut to: the picture, and a margin beyond the reach of a stroke's joints.
    const auto seen = area.expanded (8);

    // A gradient needs two points apart; the figure is drawn however near its reach lies to its start.
    auto reach = line.getPointAlongLineProportionally (amount);

    if (start.getDistanceFrom (reach) < 1)
        reach = start.translated (1, 0);

    if (! point.radial)
    {
        const auto placed = place (waveform, juce::AffineTransform::rotation (line.getAngle()).translated (start));
        g.setGradientFill ({ colour, start, outer, reach, true });
        FigureClipping::stroke (g, FigureClipping::polylineWithin (placed, seen), curvedStroke (1.2f));
        return;
    }

    juce::ColourGradient glow (colour.withMultipliedAlpha (0.33f).withMultipliedBrightness (0.7f), start, outer, reach, true);
    glow.addColour (amount * 0.27 + 0.05, colour.withAlpha (0.6f));
    glow.addColour (amount * 0.27 + 0.2, colour.withAlpha (0.4f));
    glow.addColour (amount * 0.3 + 0.2, colour.withAlpha (0.5f));
    glow.addColour (amount * 0.32 + 0.2, colour.withAlpha (0.2f));

    const auto placed = place (rose, juce::AffineTransform::scale (line.getLength() * (amount * 0.7f + 0.3f)).translated (start));
    g.setGradientFill (glow);

    if (wet > 0)
    {
        g.setOpacity (wet * 0.25f);
        FigureClipping::fill (g, FigureClipping::filledLineWithin (placed, seen));
    }

    g.setOpacity (0.33f);
    FigureClipping::stroke (g, FigureClipping::polylineWithin (placed, seen), curvedStroke (1.1f));
}

void PadVisualiser::drawTrail (juce::Graphics& g)
{
    constexpr auto pixelsPerDab = 6.0f;
    const auto bounds = pad.getLocalBounds().toFloat();
    const auto onPad = bounds.getConstrainedPoint (pad.getMouseXYRelative().toFloat());
    const auto mouse = area.getRelativePoint (onPad.x / bounds.getWidth(), onPad.y / bounds.getHeight());

    // While the pointer is away the zoom carries the trail's end off without limit.
    const auto from = trailPoint && trailPoint->getDistanceFrom (mouse) <= 2 * area.getWidth() ? *trailPoint : mouse;
    const juce::Line segment (from, mouse);
    const auto before = std::exchange (lastSegment, segment);
    const auto levelBefore = std::exchange (lastLevel, level);
    const auto isFirstFrame = ! std::exchange (trailPoint, mouse).has_value();

    // The curve bends the way the previous segment went, so the first has none. A pointer that stands still draws none: a bend
    // there would leave and come back to the same point, a hairpin that the stroker cannot join.
    juce::Path trail;
    trail.startNewSubPath (from);

    if (before.getLength() > 0 && segment.getLength() > 0)
    {
        const auto bend =
            from.getPointOnCircumference ((before.getLength() + segment.getLength()) / 4, (before.getAngle() + segment.getAngle()) / 2);

        // A bend in line with the segment runs on past the pointer, or back behind the start, and turns straight round: another
        // hairpin. In line, the curve is the segment itself.
        if (isInLine (from, bend, mouse))
            trail.lineTo (mouse);
        else
            trail.quadraticTo (bend, mouse);
    }

    // Bevelled joints: where the pointer stops short after a fast move, the curve still turns back on itself at a point, and the
    // stroker cannot round a joint that turns by half a circle. Along the rest of the curve its flattened joints lie too close in
    // line for the style to show.
    g.strokePath (trail, { 2, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded });

    if (isFirstFrame)
        return;

    const auto colour = pad.findColour (pad.isMouseButtonDown() ? StyleSheet::accentColourId : StyleSheet::panelColourId);
    const auto length = trail.getLength();
    const auto numDabs = std::max (1, (int) (length / pixelsPerDab));

    for (int dab = 1; dab <= numDabs; ++dab)
    {
        const auto along = (float) dab / (float) numDabs;
        const auto at = length > 0 ? trail.getPointAlongPath (along * length) : mouse;
        const auto size = 15 + 15 * std::lerp (levelBefore, level, along);

        g.setGradientFill (
            { colour.withAlpha (0.2f), at, colour.withAlpha (0.0f).withRotatedHue (0.06f), at.translated (size / 2, size / 2), true });
        g.fillEllipse (juce::Rectangle (size, size).withCentre (at));
    }
}

void PadVisualiser::drawEngageGlow (juce::Image& next)
{
    // A gradient over the whole pad is costly, and this one's colour drifts too slowly to need it every frame.
    constexpr auto framesPerGlow = 10;

    if (--framesUntilNewGlow <= 0 || engageGlow.getBounds().toFloat() != area)
    {
        engageGlow = renderEngageGlow();
        framesUntilNewGlow = framesPerGlow;
    }

    drawImageOver (next, engageGlow);
}

juce::Image PadVisualiser::renderEngageGlow() const
{
    const auto dark = pad.findColour (StyleSheet::deepBackgroundColourId);
    juce::ColourGradient vignette (dark.withAlpha (0.0f), area.getCentre(), dark.withAlpha (0.5f), area.getRelativePoint (1.0f, 2.0f / 3),
                                   true);
    vignette.addColour (0.5, glowColour.withAlpha (0.05f));
    vignette.addColour (0.75, dark.withAlpha (0.1f));

    juce::Image image (juce::Image::ARGB, (int) area.getWidth(), (int) area.getHeight(), true);
    juce::Graphics g (image);
    g.setGradientFill (vignette);
    g.fillAll();
    return image;
}
} // namespace tessarel
