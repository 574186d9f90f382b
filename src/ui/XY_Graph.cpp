#include "ui/XY_Graph.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "style/StyleSheet.h"
#include "support/UnitInterval.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr int initialImageSize = 500, maxImageWidth = 1280, maxImageHeight = 720;
constexpr float dotDiameter = 10.0f, dotClearance = 7.0f;

/** Windows open a hair below their design size, where smoothing costs a third of a frame and gains nothing. */
void drawUnblurred (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    const juce::Graphics::ScopedSaveState state (g);
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor() * area.getWidth() / (float) image.getWidth();

    if (std::abs (scale - 1.0f) < 0.025f)
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    g.setOpacity (1.0f);
    g.drawImage (image, area);
}

void drawDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    const auto dot = juce::Rectangle (dotDiameter, dotDiameter).withCentre (centre);

    g.setColour (colour.withAlpha (0.6f));
    g.fillEllipse (dot);
    g.setColour (colour);
    g.drawEllipse (dot, 1.3f);
}
} // namespace

XY_Graph::GraphCanvas::GraphCanvas (XY_Graph& owner) : graph (owner)
{
    setInterceptsMouseClicks (false, false);
}

void XY_Graph::GraphCanvas::setFadesEdges (bool shouldFade)
{
    fadesEdges = shouldFade;

    // Faded edges show what lies beneath.
    if (shouldFade)
        setOpaque (false);

    repaint();
}

void XY_Graph::GraphCanvas::paint (juce::Graphics& g)
{
    if (fadesEdges)
        return paintFaded (g);

    // The graph's own paint, which would fill the ground and refresh its colours, is left out beneath an opaque canvas.
    graph.refreshColors();
    const auto ground = graph.getGroundColour();

    if (isOpaque() != ground.has_value())
    {
        setOpaque (ground.has_value());
        graph.repaint();
    }

    if (! ground.has_value())
        return paintLayers (g);

    if (! isShownPixelForPixel (g))
    {
        g.fillAll (*ground);
        return paintLayers (g);
    }

    // The picture laid over the ground straight onto the window's pixels in one pass, and the layers over it each from a picture
    // of its own, but for the indicators: none passes through the renderer's slower general paths, nor through a copy off screen.
    const auto isLive = graph.refreshPicture();
    drawImageOverGroundAt (g, graph.getFrontImage(), *ground);

    if (isLive && graph.showIndicators)
        graph.paint_XY_Indicators (g);

    graph.paintInfoLayer (g);
    shine.paint (g, *this);
}

bool XY_Graph::GraphCanvas::hasNewFrame()
{
    return graph.hasNewFrame() || shine.isStale (*this);
}

bool XY_Graph::GraphCanvas::isShownPixelForPixel (juce::Graphics& g) const
{
    return ! getLocalBounds().isEmpty() && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f
           && graph.getFrontImage().getBounds() == getLocalBounds();
}

void XY_Graph::GraphCanvas::paintLayers (juce::Graphics& g)
{
    graph.paintPicture (g);
    graph.paintInfoLayer (g);
    shine.paint (g, *this);
}

/** The layers laid together at the screen's resolution, as a component effect would take them, and faded there. Where the
    picture is shown pixel for pixel it is copied in, rather than blended onto a cleared image.
*/
void XY_Graph::GraphCanvas::paintFaded (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixels = getLocalBounds() * scale;

    if (pixels.isEmpty())
        return;

    if (isShownPixelForPixel (g))
    {
        composeLayers();
    }
    else
    {
        if (composed.getBounds() != pixels)
            composed = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), false);

        composed.clear (pixels);
        juce::Graphics layers (composed);
        layers.addTransform (juce::AffineTransform::scale ((float) pixels.getWidth() / (float) getWidth(),
                                                           (float) pixels.getHeight() / (float) getHeight()));
        paintLayers (layers);
    }

    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    edgeFade.applyEffect (composed, g, scale, 1.0f);
}

/** Into `composed`, at one pixel to a unit, the same pixels as paintLayers() over nothing. */
void XY_Graph::GraphCanvas::composeLayers()
{
    if (composed.getBounds() != getLocalBounds())
        composed = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), false);

    const auto isLive = graph.refreshPicture();

    copyPixels (composed, graph.getFrontImage());

    {
        juce::Graphics g (composed);

        if (isLive && graph.showIndicators)
            graph.paint_XY_Indicators (g);

        graph.paintInfoLayer (g);
    }

    shine.paintOver (composed, *this);
}

//==============================================================================
XY_Graph::XY_Graph (InternalPlugin* owner, int xIndex, int yIndex)
{
    for (auto& image : images)
        image = juce::Image (juce::Image::ARGB, initialImageSize, initialImageSize, true);

    infoButton.setClickingTogglesState (true);
    infoButton.setToggleState (true, juce::dontSendNotification);
    infoButton.setColour (juce::TextButton::buttonColourId, juce::Colours::darkgrey);
    infoButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    infoButton.onClick = [this]
    {
        showInfo = infoButton.getToggleState();
        repaint();
    };

    addAndMakeVisible (canvas);
    addChildComponent (infoButton);

    const auto hasAxes = xIndex != -1 && yIndex != -1;
    linkXY (owner, hasAxes ? xIndex : -1, hasAxes ? yIndex : -1);
}

XY_Graph::~XY_Graph()
{
    if (isDragging)
        endDrag();
}

void XY_Graph::linkXY (InternalPlugin* owner, int xIndex, int yIndex)
{
    const auto find = [owner] (int index)
    { return owner != nullptr && juce::isPositiveAndBelow (index, owner->getParams().size()) ? &owner->param (index) : nullptr; };

    processor = owner;
    linkXY (find (xIndex), find (yIndex));
}

void XY_Graph::linkXY (MidiParam* x, MidiParam* y)
{
    if (isDragging && (x != xParam || y != yParam))
        endDrag();

    xParam = x;
    yParam = y;
}

bool XY_Graph::isGraphEnabled()
{
    if (! isEnabled() || (processor != nullptr && processor->enabledParam.getParamValue() == 0.0f))
        return false;

    return ! hasPoint() || (xParam->isEnabled() && yParam->isEnabled());
}

float XY_Graph::pixelXToParam (float x)
{
    return limitToUnit (x / (float) std::max (1, getWidth()));
}

float XY_Graph::pixelYToParam (float y)
{
    return limitToUnit (1.0f - y / (float) std::max (1, getHeight()));
}

//==============================================================================
void XY_Graph::beginDrag (juce::Point<int> position)
{
    isDragging = true;

    if (hasPoint())
    {
        xParam->startGesture();
        yParam->startGesture();
        dragTo (position);
    }

    if (triggerParam != nullptr)
    {
        triggerParam->startGesture();
        triggerParam->setParamValue (1.0f);
    }
}

void XY_Graph::dragTo (juce::Point<int> position)
{
    if (! hasPoint())
        return;

    const auto x = pixelXToParam ((float) position.x), y = pixelYToParam ((float) position.y);
    xParam->updateValue (x);
    yParam->updateValue (y);
}

void XY_Graph::endDrag()
{
    isDragging = false;

    for (auto* param : { xParam.get(), yParam.get(), triggerParam.get() })
        if (param != nullptr)
            param->endGesture();
}

void XY_Graph::mouseDown (const juce::MouseEvent& event)
{
    beginDrag (event.getPosition());
}

void XY_Graph::mouseDrag (const juce::MouseEvent& event)
{
    setMouseCursor (juce::MouseCursor::NoCursor);
    dragTo (event.getPosition());
}

void XY_Graph::mouseUp (const juce::MouseEvent& event)
{
    // A release can come without the drag that led to it: once a pop-up menu has read the buttons afresh, JUCE reads them again
    // for the next move, and a window that was busy finds them already up. Where the button went up is where the drag ended.
    if (isDragging)
        dragTo (event.getPosition());

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    endDrag();
}

//==============================================================================
void XY_Graph::paint (juce::Graphics&)
{
    refreshColors();
}

bool XY_Graph::hasNewFrame()
{
    const auto isLive = isGraphEnabled();
    overlay.begin().add (isLive).add (showIndicators).add (showInfo).add (findColour (StyleSheet::accentColourId));

    if (hasPoint())
        overlay.add (xParam->getValue())
            .add (yParam->getValue())
            .add (xParam->getVisualModValue())
            .add (yParam->getVisualModValue())
            .add (xParam->getModulationColour())
            .add (yParam->getModulationColour());

    const auto hasNewOverlay = overlay.changed();

    // A graph that is switched off draws its picture once, and greys it once.
    if (! isLive)
        return hasNewOverlay || ! hasDrawn || ! isGrey;

    return hasNewPicture() || hasNewOverlay;
}

bool XY_Graph::refreshPicture()
{
    const auto isLive = isGraphEnabled();

    if (isLive || ! hasDrawn)
    {
        refreshGraph();
        hasDrawn = true;
        isGrey = false;
    }

    if (! isLive && ! std::exchange (isGrey, true))
        getFrontImage().desaturate();

    return isLive;
}

void XY_Graph::paintPicture (juce::Graphics& g)
{
    const auto isLive = refreshPicture();
    drawUnblurred (g, getFrontImage(), getLocalBounds().toFloat());

    if (isLive && showIndicators)
        paint_XY_Indicators (g);
}

void XY_Graph::paintInfoLayer (juce::Graphics& g)
{
    scaleLabels.clear(); // Unless the grid is drawn again below.

    if (showInfo)
    {
        const juce::Graphics::ScopedSaveState state (g);
        paintInfo (g);
    }
}

void XY_Graph::paint_XY_Indicators (juce::Graphics& g)
{
    if (! hasPoint())
        return;

    // A dot stops where it, and its outline, are still whole inside the fade.
    const auto pixelAt = [this, bounds = getLocalBounds().toFloat()] (float x, float y)
    { return placeHandle (bounds.getRelativePoint (limitToUnit (x), 1.0f - limitToUnit (y)), dotDiameter / 2 + 1); };
    const auto x = xParam->getValue(), y = yParam->getValue();
    const juce::Line link (pixelAt (x, y), pixelAt (x + xParam->getVisualModValue(), y + yParam->getVisualModValue()));
    const auto modulation =
        xParam->getModulationColour().interpolatedWith (yParam->getModulationColour(), 0.5f).withMultipliedAlpha (0.33f);

    if ((float) std::min (getWidth(), getHeight()) >= dotDiameter)
    {
        drawDot (g, link.getStart(), findColour (StyleSheet::accentColourId));
        drawDot (g, link.getEnd(), modulation);
    }

    if (link.getLength() > 2.0f * dotClearance)
    {
        g.setColour (modulation);
        g.drawLine (link.withShortenedStart (dotClearance).withShortenedEnd (dotClearance));
    }
}

juce::Rectangle<float> XY_Graph::getClearArea() const
{
    return getLocalBounds().toFloat().reduced ((float) EdgeFadeFilter::getFadeWidth (getWidth(), getHeight()));
}

void XY_Graph::drawFrequencyGrid (juce::Graphics& g, int highestDb)
{
    const auto text = findColour (StyleSheet::textColourId);
    const auto width = (float) getWidth(), height = (float) getHeight();
    g.setFont (uiFont (12.0f));

    // The labels under the graph's buttons, or under a panel floating over it, are left out: moved aside, they would leave their
    // column; shown through the panel, they would mix with its captions. Their lines stay.
    std::vector<juce::Rectangle<float>> covers;

    if (labelCover != nullptr && labelCover->isVisible() && labelCover->getParentComponent() != nullptr)
        covers.push_back (getLocalArea (labelCover->getParentComponent(), labelCover->getBounds()).toFloat());

    for (auto* child : getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr && child->isVisible())
            covers.push_back (child->getBounds().toFloat());

    if (laidFont != g.getCurrentFont())
    {
        laidFont = g.getCurrentFont();
        laidLabels.clear();
        labelWidths.clear();
    }

    size_t numMarks = 0;

    const auto drawMark = [&] (juce::Rectangle<float> line, const juce::String& label, juce::Rectangle<float> box, juce::Justification side)
    {
        g.setColour (text.withAlpha (0.1f));
        g.fillRect (line);

        // What counts is the letters: a box may reach under a cover where they stop short of it.
        const auto inkBounds = findInk (numMarks++, g.getCurrentFont(), label, box, side);

        if (std::ranges::none_of (covers, [&] (juce::Rectangle<float> cover) { return inkBounds.intersects (cover); }))
        {
            g.setColour (text.withAlpha (0.9f));
            g.drawText (label, box, side);

            if (! inkBounds.isEmpty())
                scaleLabels.push_back (inkBounds);
        }
    };

    for (const auto hz : { 50, 200, 500, 1000, 2000, 5000, 10000, 15000 })
    {
        const auto x = getXforF ((float) hz);

        if (x <= 0.0f || x >= width)
            continue;

        // Near the right edge, where the canvas fades out, a label without room to be read whole is left out: "15k" cut reads "15".
        const auto label = hz < 1000 ? juce::String (hz) : juce::String (hz / 1000) + "k";
        const auto isWhole = x + 2 + getLabelWidth (g.getCurrentFont(), label) <= getClearArea().getRight();
        drawMark ({ std::trunc (x), 0, 1, height }, isWhole ? label : juce::String(), { x + 2, height - 14, 40, 12 },
                  juce::Justification::left);
    }

    // A label stands above its line, or just below the top where there is no room above it. Where the lines crowd, as while the
    // scale settles after a change, a label that would run into the one below it is left out.
    juce::Rectangle<float> lastBox;

    for (int db = -24; db <= highestDb; db += 6)
        if (const auto y = getYforGain ((float) db); y > 0.0f && y < height)
        {
            const juce::Rectangle<float> box (0, std::max (0.0f, y - 14), 18, 12);
            const auto isClear = ! box.intersects (lastBox);
            drawMark ({ 0, std::trunc (y), width, 1 }, isClear ? juce::String (db) : juce::String(), box, juce::Justification::right);

            if (isClear)
                lastBox = box;
        }
}

juce::Rectangle<float> XY_Graph::findInk (size_t mark, const juce::Font& font, const juce::String& label, juce::Rectangle<float> box,
                                          juce::Justification side)
{
    if (mark >= laidLabels.size())
        laidLabels.resize (mark + 1);

    auto& laid = laidLabels[mark];

    if (laid.text != label || laid.box != box || laid.side != side.getFlags())
    {
        juce::GlyphArrangement letters;
        letters.addFittedText (font, label, box.getX(), box.getY(), box.getWidth(), box.getHeight(), side, 1, 1.0f);

        juce::Path ink;
        letters.createPath (ink);
        laid = { label, box, side.getFlags(), ink.getBounds() };
    }

    return laid.ink;
}

float XY_Graph::getLabelWidth (const juce::Font& font, const juce::String& label)
{
    const auto [known, isNew] = labelWidths.try_emplace (label, 0.0f);

    if (isNew)
        known->second = juce::GlyphArrangement::getStringWidth (font, label);

    return known->second;
}

juce::Point<float> XY_Graph::placeHandle (juce::Point<float> centre, float radius) const
{
    // Each obstacle grown by the handle's radius: the handle is clear of it where its centre is outside.
    std::vector<juce::Rectangle<float>> obstacles;

    for (auto* child : getChildren())
        if (child != &canvas && (child->isVisible() || std::ranges::find (menusShownOnHover, child) != menusShownOnHover.end()))
            obstacles.push_back (child->getBounds().toFloat().expanded (radius));

    // A pixel apart from the letters, which antialiasing widens.
    for (const auto& label : scaleLabels)
        obstacles.push_back (label.expanded (radius + 1));

    const auto clear = getClearArea().reduced (radius);
    const auto isInside = [] (juce::Rectangle<float> area, juce::Point<float> point)
    { return point.x > area.getX() && point.x < area.getRight() && point.y > area.getY() && point.y < area.getBottom(); };
    const auto isFree = [&] (juce::Point<float> point)
    { return std::ranges::none_of (obstacles, [&] (juce::Rectangle<float> obstacle) { return isInside (obstacle, point); }); };

    // The ways out of each obstacle in the way, and from there out of the next, taking the one that moves the handle least. Below
    // comes first, then right, so that only the corner under a button in the top left is bent.
    const auto wanted = clear.getConstrainedPoint (centre);
    std::vector<juce::Point<float>> ways { wanted };

    for (size_t from = 0, steps = 0; steps < 2; ++steps)
        for (const auto end = ways.size(); from < end; ++from)
            for (const auto& obstacle : obstacles)
                if (const auto point = ways[from]; isInside (obstacle, point))
                    for (const auto way : { point.withY (obstacle.getBottom()), point.withX (obstacle.getRight()),
                                            point.withY (obstacle.getY()), point.withX (obstacle.getX()) })
                        ways.push_back (way);

    auto best = wanted;
    auto bestDistance = std::numeric_limits<float>::max();

    for (const auto way : ways)
        if (const auto distance = way.getDistanceFrom (wanted);
            clear.expanded (0.01f).contains (way) && isFree (way) && distance < bestDistance)
            std::tie (best, bestDistance) = std::tuple (way, distance);

    return best;
}

void XY_Graph::paintOverChildren (juce::Graphics& g)
{
    if (! sharedData->showDebug || getWidth() < 50 || getHeight() < 50 || ! isOnScreen (*this))
        return;

    if (! isMouseButtonDown())
    {
        const auto now = juce::Time::currentTimeMillis();
        framesPerSecond = 1000.0f / (float) std::max<juce::int64> (1, now - std::exchange (lastFrameTimeMs, now));
    }

    if (framesPerSecond > 1.0f)
    {
        g.setColour (juce::Colours::white);
        g.setFont (uiFont (30.0f));
        g.drawText ("FPS " + juce::String ((int) framesPerSecond), 10, 35, 100, 30, juce::Justification::centredLeft);
    }
}

void XY_Graph::resized()
{
    if (getWidth() > 40 && getHeight() > 10)
        for (auto& image : images)
            image = image.rescaled (std::min (getWidth(), maxImageWidth), std::min (getHeight(), maxImageHeight));

    canvas.setBounds (getLocalBounds());
    canvas.toBack();
    infoButton.setBounds (0, 0, 20, 20);
}

void XY_Graph::enablementChanged()
{
    repaint(); // The canvas stops repainting once disabled, and has yet to go grey.
}
} // namespace tessarel
