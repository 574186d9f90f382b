#include "editors/DynamicsHistoryGraph.h"

#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr auto infoKey = "infoEnabled", separatorKey = "graph_separator_prop";
constexpr int minSize = 30, gripWidth = 29;

float limitSeparator (float fraction)
{
    return juce::jlimit (0.1f, 0.7f, fraction);
}

juce::Path closedDownTo (juce::Path path, float bottom)
{
    const auto bounds = path.getBounds();
    path.lineTo (bounds.getRight(), bottom);
    path.lineTo (bounds.getX(), bottom);
    path.closeSubPath();
    return path;
}
} // namespace

void DynamicsHistoryGraph::ZoomButton::mouseDrag (const juce::MouseEvent& e)
{
    const auto pixels = float (e.getDistanceFromDragStartX() - e.getDistanceFromDragStartY());
    history.historyRate = DynamicsHistory::historyRateRange.clipValue (dragStartRate + ratePerPixel * pixels);
    repaint();
}

void DynamicsHistoryGraph::ZoomButton::paint (juce::Graphics& g)
{
    const auto width = float (getWidth());
    const auto half = width * (0.25f + 0.23f * (history.historyRate - 100) / 2000);
    StyleSheet::getDefault().zoomInIcon.drawWithin (g, { width / 2 - half, width / 2 - half, 2 * half, 2 * half },
                                                    juce::RectanglePlacement::stretchToFit, 1);
}

//==============================================================================
DynamicsHistoryGraph::DynamicsHistoryGraph (InternalPlugin& owner, DynamicsHistory& streams, Options chosen)
    : separatorFraction (owner.getSettings().getProperty (separatorKey, chosen.defaultSeparatorFraction)), effect (owner),
      history (streams), options (chosen), zoomButton (streams, chosen.zoomRatePerPixel)
{
    separatorFraction = std::isfinite (separatorFraction) ? limitSeparator (separatorFraction) : options.defaultSeparatorFraction;
    resetRings (500);

    infoButton.setClickingTogglesState (true);
    infoButton.setColour (juce::TextButton::buttonColourId, juce::Colours::lightblue);
    infoButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightblue);
    infoButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    infoButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    infoButton.setToggleState (effect.getSettings().getProperty (infoKey, true), juce::dontSendNotification);
    addAndMakeVisible (infoButton);
    addAndMakeVisible (zoomButton);
    restWhileNothingMoves(); // The audio thread fills the history's queues.
}

DynamicsHistoryGraph::~DynamicsHistoryGraph()
{
    effect.setSetting (infoKey, infoButton.getToggleState());
    effect.setSetting (separatorKey, double (separatorFraction));
}

void DynamicsHistoryGraph::resized()
{
    if (getWidth() < minSize || getHeight() < minSize)
        return;

    historyImage = historyImage.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);
    resetRings (getWidth());
    zoomButton.setBounds (getWidth() - 25, 3, 22, 22);
    infoButton.setBounds (getWidth() - 50, 4, 22, 22);
    repaint();
}

//==============================================================================
juce::Range<float> DynamicsHistoryGraph::getLevelArea() const
{
    const auto top = getSeparatorY() + 10;
    return { top, std::max (top + 1, float (getHeight()) - options.bottomMargin) };
}

float DynamicsHistoryGraph::get_Y_for_dB (float levelDb) const
{
    const auto area = getLevelArea();
    return area.getStart() + area.getLength() * std::pow (juce::jlimit (0.0f, 1.0f, levelDb / floorDb), 2.0f / 3);
}

float DynamicsHistoryGraph::get_dB_for_Y (int y) const
{
    const auto area = getLevelArea();
    const auto proportion = (std::trunc (area.clipValue (float (y))) - area.getStart()) / area.getLength();
    return floorDb * std::pow (juce::jlimit (0.0f, 1.0f, proportion), 1.5f);
}

float DynamicsHistoryGraph::getGainAreaY (float proportion) const
{
    const auto top = options.gainScaleTop;
    return juce::jlimit (0.0f, getSeparatorY(), top + (getSeparatorY() - (top + 16)) * proportion);
}

float DynamicsHistoryGraph::getTraceY (const Trace& trace, float valueDb) const
{
    return &trace == &gainHistory ? get_Y_for_GR (valueDb) : get_Y_for_dB (valueDb);
}

//==============================================================================
void DynamicsHistoryGraph::resetRings (int length)
{
    numPoints = length;
    writePosition %= length;
    inputHistory.ringDb.assign (size_t (length), floorDb);
    outputHistory.ringDb.assign (size_t (length), floorDb);
    gainHistory.ringDb.assign (size_t (length), 0);
}

size_t DynamicsHistoryGraph::ringIndex (int offsetFromNext) const
{
    return size_t (juce::negativeAwareModulo (writePosition + offsetFromNext, numPoints));
}

int DynamicsHistoryGraph::readQueues()
{
    const auto count = std::min ({ history.inputMeterQueue->readToArray (inputHistory.ringDb, writePosition),
                                   history.gainDbQueue->readToArray (gainHistory.ringDb, writePosition),
                                   history.outputMeterQueue->readToArray (outputHistory.ringDb, writePosition) });
    writePosition = int (ringIndex (count));
    return count;
}

bool DynamicsHistoryGraph::isFrozen() const
{
    return isMouseButtonDown() || ! effect.sharedData->playHead.isPlaying();
}

bool DynamicsHistoryGraph::showsReadOut() const
{
    return (infoButton.getToggleState() || isMouseButtonDown())
           && (isMouseButtonDown() || (! effect.sharedData->playHead.isPlaying() && followsPointer()));
}

bool DynamicsHistoryGraph::hasNewFrame()
{
    // The scales follow the effect's parameters, and the read-out follows the pointer.
    addProcessorFigures (figures.begin(), effect)
        .add (isFrozen())
        .add (infoButton.getToggleState())
        .add (isMouseButtonDown())
        .add (separatorFraction)
        .add (showsReadOut() ? getMouseXYRelative().x : 0);

    const auto hasNewColumns = ! isFrozen() && history.inputMeterQueue->getNumReady() >= options.minBatch;
    return figures.changed() || needsRefresh || hasNewColumns || shine.isStale (*this);
}

void DynamicsHistoryGraph::refreshGraph()
{
    const auto isFrozen = this->isFrozen();

    if (! needsRefresh && (isFrozen || history.inputMeterQueue->getNumReady() < options.minBatch))
        return;

    const auto width = historyImage.getWidth(), height = historyImage.getHeight();
    const auto numNew = isFrozen ? 0 : readQueues();
    const auto columns = std::exchange (needsRefresh, false) ? width : std::min (numNew, width);

    if (columns == 0)
        return;

    if (columns < width)
        historyImage.moveImageSection (0, 0, columns, 0, width - columns, height);

    historyImage.clear ({ width - columns, 0, columns, height });
    drawColumns (columns);
}

juce::Path DynamicsHistoryGraph::extendTrace (Trace& trace, int columns)
{
    const auto width = historyImage.getWidth();
    juce::Path path;
    path.startNewSubPath (float (width - columns - 1), trace.lastY);

    for (auto offset = -columns; offset < 0; ++offset)
    {
        trace.lastY = getTraceY (trace, trace.ringDb[ringIndex (offset)]);
        path.lineTo (float (width + offset), trace.lastY);
    }

    return path;
}

void DynamicsHistoryGraph::drawColumns (int columns)
{
    const auto input = findColour (StyleSheet::panelColourId).withRotatedHue (-0.07f).withMultipliedSaturation (0.8f);
    const auto clear = findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.0f);
    const auto colours = getTraceColours (input, findColour (StyleSheet::outlineColourId).withRotatedHue (0.02f).withAlpha (1.0f));

    juce::Graphics g (historyImage);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const auto setGradient = [&] (const Stops& stops)
    {
        auto gradient = juce::ColourGradient::vertical (stops[0], 0, stops[4], float (std::max (getHeight(), 1)));
        gradient.addColour (colours.pivot - 0.03f, stops[1]);
        gradient.addColour (colours.pivot, stops[2]);
        gradient.addColour (colours.pivot + 0.03f, stops[3]);
        g.setGradientFill (gradient);
    };

    const auto drawLevel = [&] (Trace& trace, const Stops& fill, const Stops& line)
    {
        const auto path = extendTrace (trace, columns);
        setGradient (fill);
        g.fillPath (closedDownTo (path, float (historyImage.getHeight())));
        setGradient (line);
        g.strokePath (path, { 1.2f, juce::PathStrokeType::curved });
    };

    drawLevel (inputHistory,
               { input.withMultipliedBrightness (0.4f), input.withMultipliedBrightness (0.3f), input.withMultipliedBrightness (0.1f),
                 input.withMultipliedBrightness (0), clear },
               colours.inputLine);

    const auto line = colours.outputLine;
    drawLevel (outputHistory, colours.outputFill,
               { line.withBrightness (0.8f).withRotatedHue (0.07f), line.withBrightness (0.8f).withRotatedHue (0.03f),
                 line.withBrightness (1), line.withBrightness (colours.outputLineLowBrightness).withRotatedHue (-0.1f), clear });

    const auto accent = findColour (StyleSheet::accentColourId);
    g.setGradientFill (juce::ColourGradient::vertical (accent, 0, accent.withRotatedHue (0.1f).withMultipliedLightness (1.5f),
                                                       std::max (getSeparatorY(), 1.0f)));
    g.strokePath (extendTrace (gainHistory, columns), { 0.7f, juce::PathStrokeType::curved });
}

//==============================================================================
void DynamicsHistoryGraph::paint (juce::Graphics& g)
{
    refreshColors();
    refreshGraph();

    paintGround (g);

    g.setOpacity (1);
    drawImageAt (g, historyImage);

    if (infoButton.getToggleState() || isMouseButtonDown())
        paintInfo (g);

    shine.paint (g, *this);
}

void DynamicsHistoryGraph::paintGround (juce::Graphics& g)
{
    const auto colour = findColour (StyleSheet::deepBackgroundColourId);
    auto shading = juce::ColourGradient::vertical (colour.withAlpha (0.0f), getSeparatorY(), colour.withAlpha (0.0f), float (getHeight()));
    shadeLevelArea (shading);

    // The shading follows settings that seldom change, and filling with it costs more than copying it.
    const auto isStale = colour != groundColour || shading != groundShading;
    groundColour = colour;
    groundShading = shading;

    // From top to bottom only: each row is of one colour.
    ground.paintRows (g, getLocalBounds(), isStale, colour.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                      [&] (juce::Graphics& groundGraphics)
                      {
                          groundGraphics.fillAll (colour);
                          groundGraphics.setGradientFill (shading);
                          groundGraphics.fillAll();
                      });
}

void DynamicsHistoryGraph::paintInfo (juce::Graphics& g) const
{
    if (showsReadOut())
        paintReadOut (g);

    paintUnderScales (g);

    g.setColour (findColour (StyleSheet::backgroundColourId).withAlpha (0.8f));
    g.fillRect (getLocalBounds().removeFromLeft (22));

    g.setFont (uiFont (10));
    paintDivider (g);
    paintLevelScale (g);
    paintGainScale (g);
}

void DynamicsHistoryGraph::paintReadOut (juce::Graphics& g) const
{
    const auto x = getMouseXYRelative().x;

    if (x <= 0)
        return;

    const auto paintValue = [&] (const Trace& trace, const juce::String& name, int colourId)
    {
        const auto valueDb = trace.ringDb[ringIndex (x - getWidth())];
        const auto y = std::trunc (getTraceY (trace, valueDb));
        const juce::Rectangle box (float (x + 3), y, 80.0f, 20.0f);

        g.setColour (findColour (StyleSheet::backgroundColourId).withAlpha (0.6f));
        g.fillRoundedRectangle (box, 6);
        g.setColour (findColour (colourId).withMultipliedBrightness (1.2f));
        g.fillEllipse (float (x - 2), y - 2, 4, 4);
        g.drawText (name + juce::String (valueDb, 1) + " dB", box, juce::Justification::centred);
    };

    g.setFont (uiFont (12));
    paintValue (inputHistory, "IN ", StyleSheet::textColourId);
    paintValue (outputHistory, "OUT ", StyleSheet::textColourId);
    paintValue (gainHistory, "GR ", StyleSheet::accentColourId);
}

void DynamicsHistoryGraph::paintDivider (juce::Graphics& g) const
{
    const auto y = getSeparatorY();
    g.setColour (findColour (StyleSheet::deepBackgroundColourId));
    g.drawLine (0, y, float (getWidth()), y, 6);

    g.setColour (juce::Colours::lightblue.withAlpha (0.7f));
    g.drawLine (2, y, 18, y);

    for (const auto side : { -1.0f, 1.0f })
    {
        g.drawLine (2, y + 2 * side, 10, y + 3 * side);
        g.drawLine (10, y + 3 * side, 18, y + 2 * side);
    }
}

void DynamicsHistoryGraph::paintLevelScale (juce::Graphics& g) const
{
    for (const auto depthDb : gridLinesDb)
        paintGridLine (g, get_Y_for_dB (-depthDb), getGridAlpha (depthDb));

    g.setColour (findColour (StyleSheet::textColourId));
    auto lastTop = get_Y_for_dB (0) - 10;
    paintLabel (g, "0", lastTop);

    // Where the edges fade out, the floor's label would be cut to a fragment under the bottom edge: it is left out, and its line
    // still marks the floor.
    const auto fadeWidth = getComponentEffect() != nullptr ? EdgeFadeFilter::getFadeWidth (getWidth(), getHeight()) : 0;
    const auto lowestTop = float (getHeight() - fadeWidth) - 15; // A label's text ends 15 px below the top of its box.

    for (const auto depthDb : labelsDb)
        if (const auto top = get_Y_for_dB (-depthDb) - 10; top > lastTop + labelSpacing && top <= lowestTop)
            paintLabel (g, juce::String (int (depthDb)), lastTop = top);
}

float DynamicsHistoryGraph::getGridAlpha (float depthDb)
{
    return depthDb <= 3 || juce::isPowerOfTwo (int (depthDb) / 3) ? 0.2f : 0.1f;
}

void DynamicsHistoryGraph::paintGridLine (juce::Graphics& g, float y, float alpha) const
{
    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (alpha));
    g.drawHorizontalLine (int (y), 4, float (getWidth() - 4));
}

void DynamicsHistoryGraph::paintLabel (juce::Graphics& g, const juce::String& text, float top)
{
    g.drawText (text, 0, int (top), 20, 20, juce::Justification::centred, false);
}

//==============================================================================
bool DynamicsHistoryGraph::isOnGrip (const juce::MouseEvent& e) const
{
    return infoButton.getToggleState() && std::abs (float (e.y) - getSeparatorY()) < grabDistance && e.x <= gripWidth;
}

void DynamicsHistoryGraph::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (isOnGrip (e) ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void DynamicsHistoryGraph::mouseDown (const juce::MouseEvent& e)
{
    draggingSeparator = isOnGrip (e);
}

void DynamicsHistoryGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (! draggingSeparator)
        return;

    separatorFraction = limitSeparator (float (e.y) / float (getHeight()));
    triggerRefresh();

    if (auto* parent = getParentComponent())
        parent->resized();
}
} // namespace tessarel
