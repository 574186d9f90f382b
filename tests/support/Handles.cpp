#include "tests/support/Handles.h"

#include "product/TessGraph.h"
#include "product/TessarelProcessor.h"
#include "tests/support/Controls.h"
#include "tests/support/Input.h"
#include "tests/support/Pictures.h"
#include "tests/support/Waiting.h"
#include "ui/FW_IconComboBox.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** Of a graph's width and height, from its top left. */
struct Corner
{
    const char* name;
    int x, y;
};

constexpr std::array<Corner, 4> corners {
    { { "top left", 0, 0 }, { "top right", 1, 0 }, { "bottom left", 0, 1 }, { "bottom right", 1, 1 } }
};

/** How far past a corner a drag ends: a quick hand overshoots the pad. */
constexpr int overshoot = 40;

std::string describe (const juce::Component& graph)
{
    const auto* parent = graph.getParentComponent();
    return (typeName (graph) + (parent != nullptr ? " in " + typeName (*parent) : "")).toStdString();
}

std::string toString (juce::Rectangle<int> area)
{
    return area.toString().toStdString();
}

/** A graph's own menu of icons is a control over its handle too. */
bool coversHandles (const juce::Component& component)
{
    return isControl (component) || dynamic_cast<const FW_IconComboBox*> (&component) != nullptr;
}

struct Shown
{
    const juce::Component* component;
    juce::Rectangle<int> visible; ///< In the view's coordinates: what the components around it leave of it.
};

void collectControls (const juce::Component& view, const juce::Component& parent, juce::Rectangle<int> room, std::vector<Shown>& into)
{
    for (const auto* child : parent.getChildren())
    {
        if (! child->isVisible() || child->getAlpha() <= 0.0f || child->getBounds().isEmpty())
            continue;

        const auto visible = view.getLocalArea (&parent, child->getBounds()).getIntersection (room);

        if (coversHandles (*child))
            into.push_back ({ child, visible });

        collectControls (view, *child, visible, into);
    }
}

void settle()
{
    deliverMessages();
    ASSERT_TRUE (waitUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
}

/** Takes the mouse out of the window, so that what shows while it hovers hides again. */
void leaveWindow (Mouse& mouse, juce::Component& component)
{
    mouse.moveTo (component.getLocalPoint (nullptr, component.getTopLevelComponent()->getScreenPosition()) - juce::Point (100, 100));
    settle();
}

/** Where a graph marks its point, as its canvas draws the mark over the picture, which may move on at every frame. */
juce::Rectangle<int> findPoint (XY_Graph& graph)
{
    juce::Image marks (juce::Image::ARGB, std::max (1, graph.getWidth()), std::max (1, graph.getHeight()), true, juce::SoftwareImageType());
    juce::Graphics g (marks);
    graph.paint_XY_Indicators (g);
    return boundsOfPixels (marks);
}

/** Where a handle is drawn: where pictures of `drawn` without it and with it differ. */
juce::Rectangle<int> findHandle (juce::Component& drawn, const std::function<void (bool)>& showHandle)
{
    showHandle (false);
    const auto without = renderToImage (drawn);
    showHandle (true);
    return boundsOfDifferences (without, renderToImage (drawn));
}

/** A handle at a corner is whole when it is as large as in the middle, inside `clear`, and under no control of the view. */
void checkHandle (juce::Component& view, juce::Component& graph, juce::Rectangle<int> handle, juce::Rectangle<int> whole,
                  juce::Rectangle<float> clear, const std::string& where, std::vector<std::string>& faults)
{
    if (handle.isEmpty())
        return faults.push_back (where + ": the handle is not drawn");

    if (handle.getWidth() < whole.getWidth() - 1 || handle.getHeight() < whole.getHeight() - 1 || ! clear.contains (handle.toFloat()))
        faults.push_back (where + ": the handle is cut to " + toString (handle) + " (whole it is " + std::to_string (whole.getWidth())
                          + " x " + std::to_string (whole.getHeight()) + " inside " + clear.toString().toStdString() + ")");

    std::vector<Shown> controls;
    collectControls (view, view, view.getLocalBounds(), controls);
    const auto inView = view.getLocalArea (&graph, handle);

    for (const auto& control : controls)
        if (control.component != &graph && ! control.component->isParentOf (&graph) && control.visible.intersects (inView))
            faults.push_back (where + ": the handle at " + toString (inView) + " lies under " + typeName (*control.component).toStdString()
                              + " \"" + control.component->getName().toStdString() + "\" at " + toString (control.visible));
}

template <typename Type>
std::vector<Type*> findShowing (juce::Component& parent)
{
    std::vector<Type*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<Type*> (child); match != nullptr && match->isShowing())
            found.push_back (match);

        std::ranges::copy (findShowing<Type> (*child), std::back_inserter (found));
    }

    return found;
}
} // namespace

std::vector<std::string> findCutHandles (juce::Component& view)
{
    std::vector<std::string> faults;

    for (auto* graph : findShowing<XY_Graph> (view))
    {
        const auto middle = graph->getLocalBounds().getCentre();
        Mouse mouse (*graph);

        mouse.click (middle);
        leaveWindow (mouse, *graph);
        const auto inTheMiddle = findPoint (*graph);

        if (inTheMiddle.isEmpty())
            continue;

        for (const auto& corner : corners)
        {
            const juce::Point beyond (corner.x * (graph->getWidth() + 2 * overshoot) - overshoot,
                                      corner.y * (graph->getHeight() + 2 * overshoot) - overshoot);
            mouse.drag (middle, beyond);
            leaveWindow (mouse, *graph);

            checkHandle (view, *graph, findPoint (*graph), inTheMiddle, graph->getClearArea(), describe (*graph) + " at its " + corner.name,
                         faults);
        }
    }

    return faults;
}

std::vector<std::string> findCutControlPoints (juce::Component& view, TessarelProcessor& product)
{
    std::vector<std::string> faults;
    auto* pad = findChild<TessGraph> (view);

    if (pad == nullptr || ! editMode)
        return { "the pad does not show its layout" };

    std::vector<ControlPoint> before;

    for (int index = 0; index < TessarelProcessor::numControlPoints; ++index)
        before.push_back (product.getControlPoint (index));

    const auto showOnly = [&] (int shown, bool show)
    {
        for (int index = 0; index < TessarelProcessor::numControlPoints; ++index)
            product.editControlPoint (index, [&] (ControlPoint& point) { point.enabled = index == shown && show; });
    };

    // The selected point fills the pad with its colours; each of the others is drawn alone.
    for (int index = 0; index < TessarelProcessor::numControlPoints; ++index)
    {
        if (index == editingCPIndex)
            continue;

        const auto placeAt = [&] (juce::Point<float> position)
        {
            product.editControlPoint (index, [&] (ControlPoint& point) { point.start = point.end = position; });
            return findHandle (*pad, [&] (bool show) { showOnly (index, show); });
        };

        const auto name = "control point " + std::to_string (index + 1);
        const auto inTheMiddle = placeAt ({ 0.5f, 0.5f });

        if (inTheMiddle.isEmpty())
        {
            faults.push_back (name + " is not drawn in the middle of the pad");
            continue;
        }

        for (const auto& corner : corners)
            checkHandle (view, *pad, placeAt ({ (float) corner.x, (float) corner.y }), inTheMiddle, pad->getLocalBounds().toFloat(),
                         name + " at the pad's " + corner.name, faults);
    }

    for (int index = 0; index < TessarelProcessor::numControlPoints; ++index)
        product.editControlPoint (index, [&] (ControlPoint& point) { point = before[(size_t) index]; });

    return faults;
}
} // namespace tessarel::test
