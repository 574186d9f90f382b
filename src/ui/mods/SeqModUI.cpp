#include "ui/mods/SeqModUI.h"

#include "style/StyleSheet.h"
#include "ui/GlowCurve.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr auto pixelsPerPoint = 2;
} // namespace

SeqModUI::ModGraph::ModGraph (SeqMod* sequence) : mod (*sequence), shownPosition (sequence->getCurrentPercentage())
{
    setEdgeFadeEnabled (true);
    restBetweenBlocks(); // An enabled sequence moves on with every block, silent ones too.
}

void SeqModUI::ModGraph::mouseDown (const juce::MouseEvent& event)
{
    mod.setGesturing (true);
    mouseDrag (event);
}

void SeqModUI::ModGraph::mouseDrag (const juce::MouseEvent& event)
{
    const auto position = std::clamp (event.position.x / (float) getWidth(), 0.0f, 1.0f);
    mod.setAutomationData (position, std::clamp (1 - 2 * event.position.y / (float) getHeight(), -1.0f, 1.0f));
}

// The sequence can be drawn and recorded into, and its position moves while it plays. The shine follows the place on the screen.
bool SeqModUI::ModGraph::hasNewFrame()
{
    figures.begin()
        .add (mod.isEnabled())
        .add (mod.isRecording())
        .add (mod.isGesturing())
        .add (isMouseOver())
        .add (mod.steps.getParamValue())
        .add (isMouseOver() ? getMouseXYRelative().x : 0)
        .add (getScreenPosition());

    // Where the curve and the steps are drawn from, as paint() takes them.
    for (int i = 0; i < (getWidth() + 1) / pixelsPerPoint; ++i)
        figures.add (mod.getAutoVal ((float) (i * pixelsPerPoint) / (float) getWidth()));

    for (int step = 0, numSteps = (int) mod.steps.getParamValue(); step < numSteps; ++step)
        figures.add (mod.getAutoVal ((float) step / (float) numSteps));

    const auto isPictureNew = figures.changed();
    const auto lastPosition = std::exchange (shownPosition, mod.getCurrentPercentage());
    newFrameArea.clear();

    if (isPictureNew)
    {
        newFrameArea.add (getLocalBounds());
        return true;
    }

    // While it plays with nothing else moving, only the dot changes: where it was and where it is.
    if (! mod.isEnabled() || juce::exactlyEqual (lastPosition, shownPosition))
        return false;

    newFrameArea.add (dotArea (lastPosition));
    newFrameArea.add (dotArea (shownPosition));
    return true;
}

void SeqModUI::ModGraph::repaintNewFrame()
{
    for (const auto& area : newFrameArea)
        repaint (area);
}

juce::Point<float> SeqModUI::ModGraph::pointAt (float position) const
{
    return getLocalBounds().toFloat().reduced (4, 8).getRelativePoint (position, (1 - mod.getAutoVal (position)) / 2);
}

juce::Rectangle<float> SeqModUI::ModGraph::dotAt (float position) const
{
    return juce::Rectangle (4.0f, 4.0f).withCentre (pointAt (position));
}

juce::Rectangle<int> SeqModUI::ModGraph::dotArea (float position) const
{
    // Its outline reaches half a pixel beyond, and smoothing another pixel.
    return dotAt (position).expanded (2).getSmallestIntegerContainer();
}

void SeqModUI::ModGraph::paint (juce::Graphics& g)
{
    refreshColors();

    // The curve costs the most of the picture, and changes only as the sequence is drawn or recorded into: while it plays, each
    // frame copies it and draws the dot.
    const auto numPoints = (getWidth() + 1) / pixelsPerPoint;
    const auto positionOf = [this] (int i) { return (float) (i * pixelsPerPoint) / (float) getWidth(); };
    curveDrawnFor.begin().add (getWidth()).add (getHeight()).add (findColour (StyleSheet::deepBackgroundColourId));

    for (int i = 0; i < numPoints; ++i)
        curveDrawnFor.add (mod.getAutoVal (positionOf (i)));

    curve.paint (
        g, getLocalBounds(), curveDrawnFor.changed(), juce::Image::ARGB,
        [&] (juce::Graphics& layer)
        { paintGlowCurve (layer, *this, polyline (numPoints, [&] (int i) { return pointAt (positionOf (i)); }), (float) getHeight()); });

    if (! mod.isEnabled())
        return;

    paintPlayPosition (g);

    if (isMouseOver())
        paintSteps (g);

    shine.paint (g, *this);
}

// At the position of the last frame, and not of this moment, so that the next frame clears the dot where it was drawn.
void SeqModUI::ModGraph::paintPlayPosition (juce::Graphics& g) const
{
    const auto dot = dotAt (shownPosition);
    const auto colour = ! mod.isRecording() ? juce::Colours::orange.withAlpha (0.55f)
                        : mod.isGesturing() ? juce::Colours::red.withAlpha (0.75f)
                                            : juce::Colours::orangered.withAlpha (0.66f);

    g.setColour (colour);
    g.fillEllipse (dot);
    g.setColour (colour.withAlpha (1.0f));
    g.drawEllipse (dot, 1);
}

void SeqModUI::ModGraph::paintSteps (juce::Graphics& g) const
{
    const auto numSteps = (int) mod.steps.getParamValue();
    const auto hoveredStep = getMouseXYRelative().x * numSteps / getWidth();
    auto area = getLocalBounds().toFloat();

    for (int step = 0; step < numSteps; ++step)
    {
        const auto level = (1 + mod.getAutoVal ((float) step / (float) numSteps)) / 2;

        g.setColour (juce::Colours::white.withAlpha (step == hoveredStep ? 0.3f : 0.15f));
        g.fillRect (area.removeFromLeft ((float) getWidth() / (float) numSteps).removeFromBottom (level * (float) getHeight()));
    }
}

//==============================================================================
SeqModUI::SeqModUI (SeqMod* mod) : AutoModUI (mod), graph (mod)
{
    length.labelStyle = slopeShape.labelStyle = slopeAnchor.labelStyle = true;

    addAndMakeVisible (graph);
    addKnob (length, mod->length, "Sequence Length: Adjust the number of bars or beats.");
    addKnob (divisions, mod->steps, "Divisions: Adjust the number of steps per beat.");
    addKnob (slopeShape, mod->shape, "Slope Shape: Choose the curve shape between steps.");
    addKnob (slopeAmount, mod->amt, "Slope Amount: Adjust the intensity of the slope curves.");
    addKnob (slopeAnchor, mod->dest, "Slope Anchor: Adjust the timing of the slope inflection point.");
    addKnob (shapeControl, mod->skew, "Shape Control: Modulate the step sequence shape.");
    addKnob (sync, mod->sync, "Sync: Lock the sequence to host tempo.");
    addKnob (range, mod->range, "Range: Adjust the vertical range of the sequence.");
}

void SeqModUI::resized()
{
    auto row = placeGraph (graph, 4, getWidth() - 4);

    if (getWidth() < 35)
        return;

    for (auto* knob : { &length, &divisions, &slopeAnchor, &slopeAmount, &slopeShape, &shapeControl })
        place (*knob, row.removeFromLeft ((float) getWidth() / 6.5f));

    place (sync, row.removeFromTop (row.getHeight() / 2));
    place (range, row);
}
} // namespace tessarel
