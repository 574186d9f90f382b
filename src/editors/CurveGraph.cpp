#include "editors/CurveGraph.h"

#include "editors/DynamicsHistoryGraph.h"
#include "editors/TransferCurve.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "support/UnitInterval.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr float grabDistance = 10, histogramWidth = 4, histogramFade = 0.995f, histogramHueRotation = -0.1f;
constexpr float nodeDiameter = 6, handleDiameter = 4, dotDiameter = 4, curveThickness = 1.85f;
constexpr float quietestDb = -100;
const juce::Identifier morphEnabledProperty ("morphEnabled");

/** 0 at 0 dB, 1 at the floor and below. */
float getProportion (float levelDb)
{
    return TransferCurve::get_prop_for_db (levelDb);
}

float toDb (float level)
{
    return level > 0 ? std::max (20 * std::log10 (level), quietestDb) : quietestDb;
}
} // namespace

CurveGraph::CurveGraph (KurvalisAP* kurvalis) : processor (*kurvalis)
{
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    processor.addChangeListener (this);
}

CurveGraph::~CurveGraph()
{
    processor.removeChangeListener (this);
}

void CurveGraph::setSelectedBank (int bank)
{
    if (bank == selectedBank)
        return;

    selectedBank = bank;

    if (! curvePath.isEmpty())
        otherBankPath = curvePath;

    refreshCurve();
}

//==============================================================================
juce::Point<float> CurveGraph::getNodePosition (const ControlNode& node) const
{
    return { float (getWidth()) * (1 - getProportion (node.in_dB.getParamValue())),
             float (getHeight()) * getProportion (node.out_dB.getParamValue()) };
}

float CurveGraph::get_dB_for_X (float x) const
{
    return TransferCurve::get_dB_for_prop (1 - limitToUnit (x / float (getWidth())));
}

float CurveGraph::get_dB_for_Y (float y) const
{
    return TransferCurve::get_dB_for_prop (limitToUnit (y / float (getHeight())));
}

std::vector<juce::Point<float>> CurveGraph::getNodePositions (const Nodes& nodes) const
{
    std::vector<juce::Point<float>> positions;
    positions.reserve (size_t (nodes.size()));

    for (const auto* node : nodes)
        positions.push_back (getNodePosition (*node));

    return positions;
}

/** The curve is shaped on the screen: each segment runs straight across and bends only upwards or downwards. */
float CurveGraph::getCurveY (const Nodes& nodes, std::span<const juce::Point<float>> positions, float x) const
{
    if (x < positions.front().x)
        return positions.front().y;

    if (x >= positions.back().x)
        return positions.back().y;

    const auto upper = std::ranges::upper_bound (positions, x, {}, &juce::Point<float>::x);
    const auto lower = std::prev (upper);
    const auto& from = *nodes[int (lower - positions.begin())];
    const auto t = (x - lower->x) / (upper->x - lower->x), rise = upper->y - lower->y;

    switch (from.curveType)
    {
        case ControlNode::straight: return lower->y + t * rise;
        case ControlNode::bent:
        {
            const auto u = limitToUnit (t), c = from.curve_y;
            return lower->y + rise * (2 * c * u * (1 - u) + u * u);
        }
        // A shape from elsewhere plays as full scale, as the effect itself reads it.
        default: return 0;
    }
}

void CurveGraph::refreshCurve()
{
    const auto width = float (getWidth()), height = float (getHeight());

    // The two empty starts make the path's bounds those of the graph, so that a copy stretches with it.
    curvePath.clear();
    curvePath.startNewSubPath (0, 0);
    curvePath.startNewSubPath (width, height);

    if (! otherBankPath.isEmpty())
        otherBankPath.scaleToFit (0, 0, width, height, false);

    if (selectedBank < 0 || processor.isLoadingOrSaving())
        return;

    auto& nodes = getBank();
    const juce::ScopedLock lock (nodes.getLock());

    if (nodes.isEmpty())
        return;

    processor.sortControlNodes();
    const auto positions = getNodePositions (nodes);
    constexpr int numSamples = KurvalisAP::responseResolution;
    float lastX = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto inputDb = KurvalisAP::floorDb * (1 - float (i) / numSamples);
        const auto x = width * (1 - getProportion (inputDb)), y = getCurveY (nodes, positions, x);
        processor.setGainResponse (selectedBank, i, get_dB_for_Y (y));

        if (i == 0)
            curvePath.startNewSubPath (x, y);
        else if (x > lastX + 1 || i == numSamples - 1)
        {
            curvePath.lineTo (x, y);
            lastX = x;
        }
    }
}

void CurveGraph::resized()
{
    if (getWidth() < 30 || getHeight() < 30)
        return;

    // Both tables are the graph's from the start, with bank B's curve as the ghost.
    if (selectedBank < 0)
    {
        selectedBank = 1;
        refreshCurve();
        selectedBank = 0;
        otherBankPath = curvePath;
    }

    refreshCurve();
    trail.setSize (getWidth(), getHeight());

    const auto area = getLocalBounds().toFloat();
    inHistogram.setStrip (area.withWidth (histogramWidth));
    outHistogram.setStrip (area.withLeft (area.getRight() - histogramWidth));
}

//==============================================================================
bool CurveGraph::hasNewFrame()
{
    addProcessorFigures (figures.begin(), processor)
        .add (selectedBank)
        .add ((double) reinterpret_cast<std::uintptr_t> (selectedNode))
        .add (bool (processor.getPresetProperty (morphEnabledProperty, false)));

    if (selectedBank >= 0)
    {
        const auto& nodes = getBank();
        const juce::ScopedLock lock (nodes.getLock());

        for (const auto* node : nodes)
            figures.add (getNodePosition (*node)).add (node->curve_x).add (node->curve_y);
    }

    const auto hasNewCurves = curvePath != drawnCurve || otherBankPath != drawnOtherBank;
    const auto hasNewLevels = readLevels();
    return figures.changed() || hasNewCurves || hasNewLevels || ! isTrailSettled || shine.isStale (*this);
}

void CurveGraph::paint (juce::Graphics& g)
{
    refreshColors();

    if (selectedBank < 0)
        return;

    if (curvePath.isEmpty())
        refreshCurve();

    paintGround (g);

    if (! isEnabled())
        return;

    paintTrail (g);
    const auto lineColour = findColour (StyleSheet::outlineColourId);

    if (bool (processor.getPresetProperty (morphEnabledProperty, false)))
    {
        g.setColour (lineColour.withAlpha (0.33f));
        g.strokePath (otherBankPath, juce::PathStrokeType (1.5f));
    }

    g.setColour (lineColour);
    g.strokePath (curvePath, juce::PathStrokeType (curveThickness));
    drawnCurve = curvePath;
    drawnOtherBank = otherBankPath;

    paintMorphPath (g);
    paintNodes (g);
    paintInfo (g);
    shine.paint (g, *this);
}

/** Darker to the left, and a glow along the diagonal on the side where the output is quieter than the input. It changes only with
    the size and the colours, so it is drawn once and kept.
*/
void CurveGraph::paintGround (juce::Graphics& g)
{
    const auto ground = findColour (StyleSheet::deepBackgroundColourId);
    const auto shade = findColour (StyleSheet::outlineColourId);
    const auto isStale = ground != groundColour || shade != shadeColour;
    groundColour = ground;
    shadeColour = shade;

    groundLayer.paint (g, getLocalBounds(), isStale, juce::Image::ARGB,
                       [&] (juce::Graphics& layer)
                       {
                           const auto area = getLocalBounds().toFloat();
                           layer.setGradientFill ({ ground.withAlpha (0.85f), 0.2f * area.getWidth(), 0, ground.withAlpha (0.55f),
                                                    area.getWidth(), 0, false });
                           layer.fillAll();

                           juce::Path belowUnity;
                           belowUnity.addTriangle (area.getBottomLeft(), area.getTopRight(), area.getBottomRight());

                           const auto fadeEnd = area.getCentre().translated (0.05f * area.getHeight(), 0.05f * area.getWidth());
                           layer.setGradientFill ({ shade.withAlpha (0.25f), area.getCentre(), shade.withAlpha (0.0f), fadeEnd, false });
                           layer.fillPath (belowUnity);
                       });
}

void CurveGraph::paintTrail (juce::Graphics& g)
{
    auto& picture = trail.advance();

    {
        juce::Graphics trailGraphics (picture);
        paintNewLevels (trailGraphics);

        const auto accent = findColour (StyleSheet::accentColourId);
        inHistogram.paint (trailGraphics, accent, histogramHueRotation);
        outHistogram.paint (trailGraphics, accent, histogramHueRotation);
    }

    isTrailSettled = hasSamePixels (trail.getNewest(), trail.getPrevious());

    // The dots are soft, so a view drawn at another scale can stretch them without smoothing.
    const juce::Graphics::ScopedSaveState unsmoothed (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1);

    if (picture.getBounds() == getLocalBounds())
        return drawImageAt (g, picture);

    g.drawImage (picture, getLocalBounds().toFloat());
}

/** Takes the levels that have come, for the next paint to draw, and says whether they would change the picture. Silence after
    silence would only add the same dots where they are already, which leaves a settled trail as it was: those are dropped.
*/
bool CurveGraph::readLevels()
{
    const auto inQueue = processor.envelopeQueue, outQueue = processor.outputQueue;
    const auto numPairs = std::min ({ inQueue->getNumReady(), outQueue->getNumReady(), int (ringSize) });
    const auto start = (writeIndex + numUnpainted) % int (ringSize);
    inQueue->readToArray (inLevels, start);
    outQueue->readToArray (outLevels, start);

    auto isNew = false;

    for (int i = 0; i < numPairs && ! isNew; ++i)
    {
        const auto k = size_t ((start + i) % int (ringSize)), before = (k + ringSize - 1) % ringSize;
        isNew = ! juce::exactlyEqual (inLevels[k], inLevels[before]) || ! juce::exactlyEqual (outLevels[k], outLevels[before]);
    }

    if (! isNew && isTrailSettled)
        return false;

    numUnpainted = std::min (numUnpainted + numPairs, int (ringSize));
    return numPairs > 0;
}

void CurveGraph::paintNewLevels (juce::Graphics& g)
{
    readLevels();
    const auto numPairs = std::exchange (numUnpainted, 0);

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto width = float (getWidth()), height = float (getHeight());

    for (int i = 0; i < numPairs; ++i)
    {
        const auto k = size_t ((writeIndex + i) % int (ringSize));
        inHistogram.fade (histogramFade);
        outHistogram.fade (histogramFade);

        const auto inShare = getProportion (toDb (inLevels[k])), outShare = getProportion (toDb (outLevels[k]));
        inHistogram.mark (inShare);
        outHistogram.mark (outShare);

        // The newest of the frame's dots is the strongest.
        const juce::Point dot { width * (1 - inShare), height * outShare };
        const auto recency = numPairs > 1 ? float (i) / float (numPairs - 1) : 1.0f;
        g.setColour (accent.withAlpha (0.3f * (0.9f + 0.1f * recency)).withRotatedHue (0.05f * (dot.x / 300 + dot.y / 300)));
        g.fillEllipse (circleAt (dot, dotDiameter));
    }

    writeIndex = (writeIndex + numPairs) % int (ringSize);
}

/** The curve that plays at the Morph position, as the effect looks it up, between the two banks' tables. */
void CurveGraph::paintMorphPath (juce::Graphics& g)
{
    auto& morph = processor.param (KurvalisAP::morph);
    const auto morphAmount = morph.getParamValueProp();

    if (! morph.isEnabled() || juce::exactlyEqual (morphAmount, 0.0f) || juce::exactlyEqual (morphAmount, 1.0f))
        return;

    const auto width = getWidth();
    const auto height = float (getHeight());
    morphPath.clear();
    morphPath.startNewSubPath (0, 0);
    morphPath.startNewSubPath (float (width), height);

    for (int x = 0; x < width; x += 2)
    {
        const auto inputDb = get_dB_for_X (float (x));
        const auto level = inputDb > quietestDb ? std::pow (10.0f, 0.05f * inputDb) : 0.0f;
        const auto y = height * getProportion (inputDb + processor.getGainTargetFor (level, morphAmount));

        if (x == 0)
            morphPath.startNewSubPath (0, y);
        else
            morphPath.lineTo (float (x), y);
    }

    g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.5f).withMultipliedSaturation (0.5f));
    g.strokePath (morphPath, juce::PathStrokeType (1.25f));
}

void CurveGraph::paintNodes (juce::Graphics& g) const
{
    const auto& nodes = getBank();
    const juce::ScopedLock lock (nodes.getLock());
    const auto accent = findColour (StyleSheet::accentColourId), text = findColour (StyleSheet::textColourId);

    // A node at an end of its ranges, such as the first and last as the effect starts, is drawn whole just inside the edges.
    const auto inside = getLocalBounds().toFloat().reduced (nodeDiameter / 2 + 2);
    const auto drawnAt = [&] (const ControlNode& node) { return inside.getConstrainedPoint (getNodePosition (node)); };

    for (int i = 0; i < nodes.size(); ++i)
    {
        const auto& node = *nodes[i];
        const auto position = drawnAt (node), next = drawnAt (*nodes[std::min (i + 1, nodes.size() - 1)]);

        const auto colour = &node == selectedNode ? accent : text;
        g.setColour (colour);
        g.fillEllipse (circleAt (position, nodeDiameter));
        g.setColour (colour.withAlpha (0.66f));
        g.drawEllipse (circleAt (position, nodeDiameter), 2);

        if (! showsHandle (position, next))
            continue;

        const juce::Point handle { position.x + (next.x - position.x) * node.curve_x, position.y + (next.y - position.y) * node.curve_y };
        g.setColour (accent.withBrightness (0.75f).withMultipliedSaturation (0.5f));
        g.drawEllipse (circleAt (handle, handleDiameter), 1.5f);
        g.setColour (accent.withAlpha (0.25f));
        g.drawLine ({ handle, position }, 1.5f);
        g.drawLine ({ handle, next }, 1.5f);
    }
}

/** While pressed, for the segments under the press; otherwise for the one under the pointer. */
bool CurveGraph::showsHandle (juce::Point<float> node, juce::Point<float> next) const
{
    if (isMouseButtonDown())
        return mouseDownPos.x >= node.x && mouseDownPos.x <= next.x;

    const auto pointer = getMouseXYRelative();
    return isMouseOver() && pointer.x >= int (node.x) && pointer.x < int (node.x) + int (next.x - node.x) && pointer.y >= 0
           && pointer.y < getHeight();
}

void CurveGraph::paintInfo (juce::Graphics& g) const
{
    const auto colour = findColour (StyleSheet::outlineColourId);

    for (const auto depthDb : DynamicsHistoryGraph::gridLinesDb)
    {
        g.setColour (colour.withAlpha (DynamicsHistoryGraph::getGridAlpha (depthDb)));
        g.drawHorizontalLine (int (float (getHeight()) * getProportion (-depthDb)), 4, float (getWidth() - 4));
    }
}

//==============================================================================
const CurveGraph::ControlNode* CurveGraph::findNodeAt (juce::Point<float> point) const
{
    const auto& nodes = getBank();
    const juce::ScopedLock lock (nodes.getLock());
    const auto found = std::ranges::find_if (nodes,
                                             [&] (const ControlNode* node)
                                             {
                                                 const auto offset = getNodePosition (*node) - point;
                                                 return std::abs (offset.x) <= grabDistance && std::abs (offset.y) <= grabDistance;
                                             });

    return found != nodes.end() ? *found : nullptr;
}

void CurveGraph::moveNode (ControlNode& node, juce::Point<float> position) const
{
    node.in_dB.setParamValue (get_dB_for_X (position.x));
    node.out_dB.setParamValue (get_dB_for_Y (position.y));
}

void CurveGraph::mouseMove (const juce::MouseEvent& event)
{
    const auto isOverNode = selectedBank >= 0 && findNodeAt (event.position) != nullptr;
    setMouseCursor (isOverNode ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void CurveGraph::mouseDown (const juce::MouseEvent& event)
{
    mouseDownPos = event.position;
    selectedNode = selectedBank >= 0 ? findNodeAt (event.position) : nullptr;
}

/** A selected node follows the pointer; a press between two nodes bends their segment instead. */
void CurveGraph::mouseDrag (const juce::MouseEvent& event)
{
    if (selectedBank < 0)
        return;

    auto& nodes = getBank();
    const juce::ScopedLock lock (nodes.getLock());

    if (const auto found = std::ranges::find (nodes, selectedNode); selectedNode != nullptr && found != nodes.end())
        moveNode (**found, event.position);
    else
        bendSegmentsAt (mouseDownPos.x, event.position);

    refreshCurve();
}

/** Of a segment that is flat in one direction, the handle keeps its place in that direction. */
void CurveGraph::bendSegmentsAt (float pressX, juce::Point<float> handle)
{
    const auto& nodes = getBank();
    const auto positions = getNodePositions (nodes);

    for (size_t i = 0; i + 1 < positions.size(); ++i)
    {
        const auto from = positions[i], to = positions[i + 1];

        if (pressX < from.x || pressX > to.x)
            continue;

        auto& node = *nodes[int (i)];

        if (! juce::exactlyEqual (from.x, to.x))
            node.curve_x = limitToUnit ((handle.x - from.x) / (to.x - from.x));

        if (! juce::exactlyEqual (from.y, to.y))
            node.curve_y = limitToUnit ((handle.y - from.y) / (to.y - from.y));
    }
}

/** Adds a node on empty ground; deletes the node that the double-click's first press selected. */
void CurveGraph::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (selectedBank < 0)
        return;

    if (const auto* node = findNodeAt (event.position); node == nullptr)
        addNode (event.position);
    else if (node == selectedNode)
        removeNode (node);
}

void CurveGraph::addNode (juce::Point<float> position)
{
    auto& nodes = getBank();
    auto node = std::make_unique<ControlNode>();
    moveNode (*node, position);
    node->curve_x = node->curve_y = 0.5f;
    node->curveType = ControlNode::bent;

    {
        const juce::ScopedLock lock (nodes.getLock());
        selectedNode = nodes.add (std::move (node));
    }

    refreshCurve();
}

void CurveGraph::removeNode (const ControlNode* node)
{
    auto& nodes = getBank();

    {
        const juce::ScopedLock lock (nodes.getLock());
        nodes.removeObject (node);
    }

    selectedNode = nullptr;
    refreshCurve();
}

bool CurveGraph::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto isDelete = key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey;

    if (selectedBank >= 0 && selectedNode != nullptr && isDelete && ! key.getModifiers().isAnyModifierKeyDown())
        removeNode (selectedNode);

    return true;
}
} // namespace tessarel
