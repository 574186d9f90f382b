#include "product/TessGraph.h"

#include "host/EffectsHost.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr auto grabDistance = 15.0f;
constexpr auto smallestSide = 100;
constexpr auto startDiameter = 14.0f, endDiameter = 10.0f, ringThickness = 0.15f; ///< Of a handle's diameter.

/** How far in from the pad's edges a point at an end of its range is drawn, so that its larger handle shows whole, ring and all. */
constexpr auto handleInset = 9.0f; // 8.05 px for the start handle and its ring, and a pixel of smoothing.

void drawHandle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour fill, std::optional<juce::Colour> ring)
{
    const auto disc = juce::Rectangle (diameter, diameter).withCentre (centre);
    g.setColour (fill);
    g.fillEllipse (disc);

    if (ring)
    {
        g.setColour (*ring);
        g.drawEllipse (disc, ringThickness * diameter);
    }
}
} // namespace

TessGraph::TessGraph (TessarelProcessor& shown) : XY_Graph (&shown, TessarelProcessor::padX, TessarelProcessor::padY), product (shown)
{
    triggerParam = &product.param (TessarelProcessor::engage);
    canvas.restWhileNothingMoves();
    setOpaque (true);
    setRepaintsOnMouseActivity (true);
    canvas.setFadesEdges (false);
    canvas.setVisible (! editMode);
    cpChange->addChangeListener (this);
}

TessGraph::~TessGraph()
{
    cpChange->removeChangeListener (this);

    if (isPlayed)
        disengage();
}

void TessGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    canvas.setVisible (! editMode);
    repaint();
}

bool TessGraph::repaintWhileEditing()
{
    if (! editMode)
        return false;

    // What the points are drawn from: each can be changed by a point editor, a load or the chain.
    editedFigures.begin().add (editingCPIndex);

    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
    {
        const auto point = product.getControlPoint (i);
        const auto* effect = product.getEffectsHost()->getPlugin (point.plugIndex);

        editedFigures.add (point.enabled)
            .add (point.start)
            .add (point.end)
            .add (point.radial)
            .add (point.invert)
            .add ((double) point.paramName.hashCode64())
            .add ((double) (effect != nullptr ? effect->getName().hashCode64() : 0))
            .add (product.getControl (i).getParam()->getColor());
    }

    if (! editedFigures.changed())
        return false;

    repaint();
    return true;
}

void TessGraph::resized()
{
    if (std::min (getWidth(), getHeight()) >= smallestSide)
        XY_Graph::resized();
}

void TessGraph::refreshGraph()
{
    if (visualiser.drawFrame (getBackImage(), getFrontImage()))
        flipImages();
}

/** What paint() fills the pad with, beneath the picture. */
std::optional<juce::Colour> TessGraph::getGroundColour() const
{
    const auto ground = findColour (StyleSheet::deepBackgroundColourId);
    return ground.isOpaque() ? std::optional (ground) : std::nullopt;
}

/** Fades the picture's edges into the plain background. The canvas's own fade would resample the whole pad a second time. Each
    strip is kept as a picture of its own, drawn again only when the background or the size changes, and laid in the order in which
    the strips were first drawn, where they overlap at the corners.
*/
void TessGraph::paintInfo (juce::Graphics& g)
{
    const auto background = findColour (StyleSheet::deepBackgroundColourId);
    const auto bounds = getLocalBounds().toFloat();
    const auto inner = bounds.reduced (0.03f * bounds.getWidth());
    const auto clear = background.withAlpha (0.0f);
    const auto isStale = std::exchange (fadedInto, background) != background;
    auto fade = edgeFades.begin();

    const auto paintStrip = [&] (juce::Rectangle<float> strip, juce::ColourGradient gradient)
    {
        (fade++)->paint (g, strip.getSmallestIntegerContainer(), isStale, juce::Image::ARGB,
                         [=] (juce::Graphics& layer)
                         {
                             layer.setGradientFill (gradient);
                             layer.fillRect (strip);
                         });
    };

    for (const auto& [rim, inside] : { std::pair (bounds.getX(), inner.getX()), { bounds.getRight(), inner.getRight() } })
        paintStrip (bounds.withLeft (std::min (rim, inside)).withRight (std::max (rim, inside)),
                    juce::ColourGradient::horizontal (background, rim, clear, inside));

    for (const auto& [rim, inside] : { std::pair (bounds.getY(), inner.getY()), { bounds.getBottom(), inner.getBottom() } })
        paintStrip (bounds.withTop (std::min (rim, inside)).withBottom (std::max (rim, inside)),
                    juce::ColourGradient::vertical (background, rim, clear, inside));
}

//==============================================================================
juce::Rectangle<float> TessGraph::getPointArea() const
{
    return getLocalBounds().toFloat().reduced (handleInset);
}

juce::Line<float> TessGraph::lineOf (const ControlPoint& point) const
{
    const auto area = getPointArea();
    return { area.getRelativePoint (point.start.x, point.start.y), area.getRelativePoint (point.end.x, point.end.y) };
}

bool TessGraph::isNearControl (juce::Point<float> pixel, int pointIndex) const
{
    juce::Point<float> nearest;
    return lineOf (product.getControlPoint (pointIndex)).getDistanceFromPoint (pixel, nearest) < grabDistance;
}

std::optional<int> TessGraph::findPointNear (juce::Point<float> pixel) const
{
    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
        if (isNearControl (pixel, i))
            return i;

    return {};
}

void TessGraph::mouseMove (const juce::MouseEvent& event)
{
    if (editMode)
        setMouseCursor (findPointNear (event.position) ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void TessGraph::mouseDown (const juce::MouseEvent& event)
{
    isPlayed = ! editMode;

    if (isPlayed)
        return XY_Graph::mouseDown (event);

    const auto pointIndex = findPointNear (event.position);

    if (! pointIndex)
        return;

    const auto point = product.getControlPoint (*pointIndex);
    const auto line = lineOf (point);
    grab = { *pointIndex, point.start, point.end };

    if (line.getStart().getDistanceFrom (event.position) < grabDistance)
        grab->end.reset();
    else if (line.getEnd().getDistanceFrom (event.position) < grabDistance)
        grab->start.reset();

    cpChange->select (*pointIndex);
}

void TessGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (isPlayed)
        return XY_Graph::mouseDrag (event);

    if (! grab)
        return;

    const auto shift = event.getOffsetFromDragStart().toFloat() / juce::Point (getWidth(), getHeight()).toFloat();
    const auto moved = [&] (juce::Point<float> origin) { return juce::Rectangle (1.0f, 1.0f).getConstrainedPoint (origin + shift); };

    product.editControlPoint (grab->pointIndex,
                              [&] (auto& point)
                              {
                                  point.start = grab->start ? moved (*grab->start) : point.start;
                                  point.end = grab->end ? moved (*grab->end) : point.end;
                              });
    repaint();
}

void TessGraph::mouseUp (const juce::MouseEvent& event)
{
    // The release may be the only news of the drag's end (see XY_Graph::mouseUp).
    if (event.getDistanceFromDragStart() > 0)
        mouseDrag (event);

    grab.reset();
    disengage();
    XY_Graph::mouseUp (event);
}

void TessGraph::disengage()
{
    isPlayed = false;
    product.param (TessarelProcessor::engage).setParamValue (0);

    for (int i = TessarelProcessor::engage; i < TessarelProcessor::recordAutomation; ++i)
        product.param (i).endGesture();
}

//==============================================================================
void TessGraph::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (editMode)
        paintEditMode (g);
}

void TessGraph::paintEditMode (juce::Graphics& g) const
{
    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
        if (i != editingCPIndex)
            drawControlPoint (g, i);

    drawControlPoint (g, editingCPIndex);
}

void TessGraph::drawControlPoint (juce::Graphics& g, int pointIndex) const
{
    const auto point = product.getControlPoint (pointIndex);

    if (! point.enabled)
        return;

    const auto line = lineOf (point);
    const auto isSelected = pointIndex == editingCPIndex;
    const auto ownColour = product.getControl (pointIndex).getParam()->getColor();
    const auto colour = isSelected ? ownColour : ownColour.withMultipliedSaturation (0.66f).withMultipliedBrightness (0.33f);
    const auto ringIfSelected = [&] (juce::Colour ring) { return isSelected ? std::optional (ring) : std::nullopt; };

    if (isSelected && line.getLength() >= 1)
    {
        const auto strong = colour.withAlpha (0.66f), clear = colour.withAlpha (0.0f);
        g.setGradientFill ({ point.invert ? clear : strong, line.getStart(), point.invert ? strong : clear.withMultipliedBrightness (0.5f),
                             line.getEnd(), point.radial });
        g.fillAll();
    }

    drawHandle (g, line.getStart(), startDiameter, colour, ringIfSelected (colour.withBrightness (1).withMultipliedSaturation (0.66f)));
    drawHandle (g, line.getEnd(), endDiameter, colour.withMultipliedBrightness (0.25f),
                ringIfSelected (colour.withMultipliedBrightness (0.5f)));
    g.drawLine (line.withShortenedStart (8.5f).withShortenedEnd (6.5f), 3);

    if (isSelected)
        drawLabels (g, point);
}

/** The effect's name above the line and the parameter's below it, never upside down. */
void TessGraph::drawLabels (juce::Graphics& g, const ControlPoint& point) const
{
    const auto line = point.end.x > point.start.x ? lineOf (point) : lineOf (point).reversed();
    const auto* effect = product.getEffectsHost()->getPlugin (point.plugIndex);

    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::rotation (line.getAngle() - juce::MathConstants<float>::halfPi).translated (line.getStart()));

    const auto drawLabel = [&] (const juce::String& text, float y, float height, float alpha)
    {
        g.setColour (findColour (StyleSheet::textColourId).withAlpha (alpha));
        g.setFont (uiFont (height).italicised());
        g.drawText (text, juce::Rectangle (0.0f, y, line.getLength(), 15.0f), juce::Justification::centred);
    };

    drawLabel (effect != nullptr ? effect->getName() : juce::String(), -17, 13, 0.33f);
    drawLabel (point.paramName, 2, 15, 0.66f);
}
} // namespace tessarel
