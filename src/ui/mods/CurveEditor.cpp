#include "ui/mods/CurveEditor.h"

#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "support/UnitInterval.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr float nodeReach = 10.0f, segmentReach = 12.0f, margin = 4.0f;

/** Where `value` lies between two ends, 0..1. Ends that coincide leave it at `present`. */
float shareOfSpan (float value, float from, float to, float present)
{
    return juce::exactlyEqual (from, to) ? present : limitToUnit ((value - from) / (to - from));
}
} // namespace

CurveEditor::Access::Access (CurveEditor& editor) : held (editor.curve.lock)
{
    const auto hasGone = [&nodes = editor.curve.nodes] (const Node::Ptr& node) { return std::ranges::find (nodes, node) == nodes.end(); };
    std::erase_if (editor.selection, [&] (const Selected& selected) { return hasGone (selected.node); });

    if (hasGone (editor.grabbed))
        editor.grabbed = nullptr;
}

CurveEditor::CurveEditor (Curve* edited) : curve (*edited)
{
    setWantsKeyboardFocus (true);
    setEdgeFadeEnabled (true);
    restBetweenBlocks(); // The read position moves with every block, silent ones too.
}

bool CurveEditor::hasNewFrame()
{
    const auto isOver = isMouseOver();
    figures.begin()
        .add (curve.getReadPosition())
        .add (isOver)
        .add (isMouseButtonDown())
        .add (isOver ? getMouseXYRelative().x : 0)
        .add (pressX.value_or (-1.0f))
        .add (lasso.has_value())
        .add (getScreenPosition());

    if (lasso.has_value())
        figures.add (lasso->getPosition()).add (lasso->getBottomRight());

    for (const auto colourId : { StyleSheet::accentColourId, StyleSheet::outlineColourId, StyleSheet::deepBackgroundColourId })
        figures.add (findColour (colourId));

    const Access access (*this);

    for (const auto& node : curve.nodes)
        figures.add (node->x).add (node->y).add (node->curve_x).add (node->curve_y).add (node->curveType).add (isSelected (node));

    return figures.changed();
}

CurveEditor::Point CurveEditor::toPixel (const Node& node) const
{
    return getLocalBounds().toFloat().getRelativePoint (node.x, 1 - node.y);
}

bool CurveEditor::isSelected (const Node::Ptr& node) const
{
    return std::ranges::find (selection, node, &Selected::node) != selection.end();
}

CurveEditor::Node::Ptr CurveEditor::findNodeAt (Point position) const
{
    for (const auto& node : curve.nodes)
        if (const auto offset = toPixel (*node) - position; std::abs (offset.x) <= nodeReach && std::abs (offset.y) <= nodeReach)
            return node;

    return nullptr;
}

bool CurveEditor::isOnSegment (Point position) const
{
    const auto isNear = [&] (const Node::Ptr& from, const Node::Ptr& to)
    {
        Point nearest;
        return juce::Line (toPixel (*from), toPixel (*to)).getDistanceFromPoint (position, nearest) <= segmentReach;
    };

    return std::ranges::adjacent_find (curve.nodes, isNear) != curve.nodes.end();
}

void CurveEditor::finishEdit()
{
    curve.refreshCurve();
    repaint();
}

//==============================================================================
void CurveEditor::mouseMove (const juce::MouseEvent& event)
{
    const Access access (*this);
    const auto isOverSegment = isOnSegment (event.position);

    if (findNodeAt (event.position) != nullptr || (isOverSegment && selection.size() > 1))
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (isOverSegment ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void CurveEditor::mouseDown (const juce::MouseEvent& event)
{
    const Access access (*this);
    pressX = (float) event.x;
    lasso.reset();
    grabbed = findNodeAt (event.position);

    if (grabbed == nullptr)
    {
        if (selection.size() < 2 || ! isOnSegment (event.position))
            selection.clear();
    }
    else if (event.mods.isShiftDown())
    {
        if (std::erase_if (selection, [this] (const Selected& selected) { return selected.node == grabbed; }) == 0)
            selection.push_back ({ grabbed });
    }
    else if (! isSelected (grabbed))
    {
        selection = { { grabbed } };
    }

    for (auto& [node, dragStart] : selection)
        dragStart = { node->x, node->y };
}

void CurveEditor::mouseDrag (const juce::MouseEvent& event)
{
    const Access access (*this);
    const auto start = event.getMouseDownPosition().toFloat(), position = event.getPosition().toFloat();

    if (selection.empty() && grabbed == nullptr && ! isOnSegment (start))
    {
        lasso.emplace (start, position);
        return repaint();
    }

    if (selection.empty())
        bendSegmentsAt (start.x, position);
    else
        moveSelection (position - start);

    pressX.reset();
    finishEdit();
}

void CurveEditor::moveSelection (Point pixels)
{
    for (const auto& [node, dragStart] : selection)
    {
        node->x = limitToUnit (dragStart.x + pixels.x / (float) getWidth());
        node->y = limitToUnit (dragStart.y - pixels.y / (float) getHeight());
    }
}

void CurveEditor::bendSegmentsAt (float x, Point handle)
{
    for (size_t i = 1; i < curve.nodes.size(); ++i)
    {
        auto& node = *curve.nodes[i - 1];

        if (const auto from = toPixel (node), to = toPixel (*curve.nodes[i]); from.x <= x && x <= to.x)
        {
            node.curve_x = shareOfSpan (handle.x, from.x, to.x, node.curve_x);
            node.curve_y = shareOfSpan (handle.y, from.y, to.y, node.curve_y);
        }
    }
}

void CurveEditor::mouseUp (const juce::MouseEvent& event)
{
    const Access access (*this);

    if (lasso.has_value())
    {
        selection.clear();

        for (const auto& node : curve.nodes)
            if (lasso->contains (toPixel (*node)))
                selection.push_back ({ node });
    }
    else if (grabbed != nullptr && ! event.mouseWasDraggedSinceMouseDown() && ! event.mods.isShiftDown())
    {
        selection = { { grabbed } };
    }

    lasso.reset();
    grabbed = nullptr;
    repaint();
}

void CurveEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    const Access access (*this);

    if (const auto node = findNodeAt (event.position))
    {
        curve.removeNode (node);
    }
    else
    {
        selection = { { curve.addNode ({ .x = (float) event.x / (float) getWidth(), .y = 1 - (float) event.y / (float) getHeight() }) } };
        pressX.reset();
    }

    finishEdit();
}

//==============================================================================
bool CurveEditor::keyPressed (const juce::KeyPress& key)
{
    const Access access (*this);
    const auto isShortcut = key.getModifiers().isCommandDown() || key.getModifiers().isCtrlDown();
    const auto letter = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (isShortcut && letter == 'C')
    {
        clipboard.clear();

        for (const auto& selected : selection)
            clipboard.push_back (*selected.node);
    }
    else if (isShortcut && letter == 'V' && ! clipboard.empty())
    {
        paste();
        finishEdit();
    }
    else if (key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
    {
        for (const auto& selected : std::exchange (selection, {}))
            curve.removeNode (selected.node);

        finishEdit();
    }

    return true; // A Delete that reached the host could remove the user's track.
}

void CurveEditor::paste()
{
    const auto [first, last] = std::ranges::minmax (clipboard, {}, &Node::x);
    const auto start = pressX.value_or (0.0f) / (float) std::max (1, getWidth()), end = start + (last.x - first.x);

    std::erase_if (curve.nodes, [&] (const Node::Ptr& node) { return start <= node->x && node->x <= end; });
    selection.clear();

    for (auto node : clipboard)
    {
        node.x = limitToUnit (node.x - first.x + start);
        selection.push_back ({ curve.addNode (node) });
    }
}

//==============================================================================
void CurveEditor::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto accent = findColour (StyleSheet::accentColourId), outline = findColour (StyleSheet::outlineColourId);

    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (! area.reduced (margin).isEmpty())
    {
        const Access access (*this);
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (area, area.reduced (margin)));
        paintGraph (g);
    }

    if (lasso.has_value())
    {
        g.setColour (accent.withAlpha (0.15f));
        g.fillRect (*lasso);
        g.setColour (accent.withAlpha (0.5f));
        g.drawRect (*lasso);
    }

    shine.paint (g, *this);

    g.setGradientFill (juce::ColourGradient::vertical (outline, 0, outline.withAlpha (0.0f).withRotatedHue (0.05f), area.getHeight() / 3));
    g.drawRect (area, 2.5f);
}

void CurveEditor::paintGraph (juce::Graphics& g)
{
    const auto accent = findColour (StyleSheet::accentColourId), outline = findColour (StyleSheet::outlineColourId);
    const auto width = (float) getWidth(), height = (float) getHeight();

    g.setColour (outline.withAlpha (0.75f));
    g.strokePath (curve.getPath(), { 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded },
                  juce::AffineTransform::scale (width, height));

    for (size_t i = 0; i < curve.nodes.size(); ++i)
    {
        const auto& node = curve.nodes[i];
        const auto colour = isSelected (node) ? accent : outline;

        g.setColour (colour.withMultipliedBrightness (0.75f));
        g.fillEllipse (circleAt (toPixel (*node), 6));
        g.setColour (colour);
        g.drawEllipse (circleAt (toPixel (*node), 6), 2);

        if (i + 1 < curve.nodes.size())
            paintBendHandle (g, *node, *curve.nodes[i + 1]);
    }

    if (const auto position = curve.getReadPosition(); position > 0)
    {
        g.setColour (accent);
        g.drawVerticalLine ((int) (position * width), 0, height);
    }
}

/** Only for the segment under the pointer. */
void CurveEditor::paintBendHandle (juce::Graphics& g, const Node& node, const Node& next)
{
    const auto from = toPixel (node), to = toPixel (next);
    const auto x = isMouseButtonDown() ? pressX : isMouseOver() ? std::optional ((float) getMouseXYRelative().x) : std::nullopt;

    if (! x.has_value() || *x < from.x || *x >= to.x)
        return;

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto handle = from + (to - from) * Point (node.curve_x, node.curve_y);

    g.setColour (accent.withBrightness (0.75f).withMultipliedSaturation (0.5f));
    g.drawEllipse (circleAt (handle, 4), 1.5f);
    g.setColour (accent.withAlpha (0.25f));
    g.drawLine ({ handle, from }, 1.5f);
    g.drawLine ({ handle, to }, 1.5f);
}
} // namespace tessarel
