#include "tests/support/Handles.h"

#include "editors/CurveGraph.h"
#include "editors/FilterBandControls.h"
#include "editors/KurvalisUI.h"
#include "editors/ParaFreqGraph.h"
#include "effects/EvennaEQAP.h"
#include "product/TessGraph.h"
#include "product/TessarelProcessor.h"
#include "tests/support/Controls.h"
#include "tests/support/Input.h"
#include "tests/support/PaintedText.h"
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

/** A handle is whole where it is as large as in the middle and inside `clear`, the part of the graph that does not fade. */
void checkWhole (juce::Rectangle<int> handle, juce::Rectangle<int> whole, juce::Rectangle<float> clear, const std::string& where,
                 std::vector<std::string>& faults)
{
    if (handle.isEmpty())
        return faults.push_back (where + ": the handle is not drawn");

    if (handle.getWidth() < whole.getWidth() - 1 || handle.getHeight() < whole.getHeight() - 1 || ! clear.contains (handle.toFloat()))
        faults.push_back (where + ": the handle is cut to " + toString (handle) + " (whole it is " + std::to_string (whole.getWidth())
                          + " x " + std::to_string (whole.getHeight()) + " inside " + clear.toString().toStdString() + ")");
}

/** On a panel that a user drags about over a graph, such as a band's strip: it is moved off what it hides. */
bool floats (const juce::Component& component, const juce::Component& graph)
{
    for (const auto* around = &component; around != nullptr && ! around->isParentOf (&graph); around = around->getParentComponent())
        if (dynamic_cast<const FilterBandControls*> (around) != nullptr
            || dynamic_cast<const KurvalisUI::FloatingPanel*> (around) != nullptr)
            return true;

    return false;
}

/** A handle is clear where no control of the view lies over it or under it, other than the graph itself and the panels that float,
    and where it is on none of the texts that the graph lays over its picture, such as its scale.
*/
void checkClear (juce::Component& view, juce::Component& graph, juce::Rectangle<int> handle, const std::vector<PaintedText>& labels,
                 const std::string& where, std::vector<std::string>& faults)
{
    if (handle.isEmpty())
        return;

    std::vector<Shown> controls;
    collectControls (view, view, view.getLocalBounds(), controls);
    const auto inView = view.getLocalArea (&graph, handle);

    for (const auto& control : controls)
        if (control.component != &graph && ! control.component->isParentOf (&graph) && ! floats (*control.component, graph)
            && control.visible.intersects (inView))
            faults.push_back (where + ": the handle at " + toString (inView) + " lies under " + typeName (*control.component).toStdString()
                              + " \"" + control.component->getName().toStdString() + "\" at " + toString (control.visible));

    // The edge of a round handle's box is mostly empty.
    for (const auto& label : labels)
        if (label.ink.intersects (handle.toFloat().reduced (1)))
            faults.push_back (where + ": the handle at " + toString (inView) + " lies on the label \"" + label.text.toStdString() + "\" at "
                              + label.ink.toString().toStdString());
}

/** What a graph writes over its picture while its "i" is on: its scale. */
std::vector<PaintedText> findLabels (XY_Graph& graph)
{
    if (! graph.showInfo)
        return {};

    return recordTexts ({ graph.getWidth(), graph.getHeight() }, [&] (juce::Graphics& g) { graph.paintInfo (g); });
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

/** Where a pointer lets go of a handle, beyond an end of the graph's ranges. */
struct Place
{
    std::string name;
    juce::Point<int> beyond;
};

std::vector<Place> beyondCorners (const juce::Component& graph)
{
    std::vector<Place> places;

    for (const auto& corner : corners)
        places.push_back (
            { corner.name,
              { corner.x * (graph.getWidth() + 2 * overshoot) - overshoot, corner.y * (graph.getHeight() + 2 * overshoot) - overshoot } });

    return places;
}

/** A handle that a drag moves, and how to find where it is drawn: empty where it is not. */
struct Handle
{
    std::string name;
    std::function<juce::Rectangle<int>()> find;
    juce::Rectangle<float> clear; ///< Where it must lie whole.
    std::function<std::vector<PaintedText>()> findLabels = [] { return std::vector<PaintedText>(); };
    std::function<juce::Point<int>()> grab; ///< Where a drag of it starts, if not where it is drawn.
    std::function<void()> putBack;          ///< What is done between two drags, if anything.
};

/** Waits for the graph's picture to hold still for twice the frames that a filter's scale waits before it grows to a new peak.
    (An equaliser's scale grows at once, and shrinks back only after a while: what it shows meanwhile is as good a state to judge.)
*/
void waitForStillPicture (juce::Component& graph)
{
    constexpr int stillFrames = 10;
    auto last = renderToImage (graph);
    int sameFrames = 0;
    const auto holdsStill = [&]
    {
        auto next = renderToImage (graph);
        sameFrames = countDifferentPixels (last, next) == 0 ? sameFrames + 1 : 0;
        last = next;
        return sameFrames >= stillFrames;
    };

    EXPECT_TRUE (waitUntil (holdsStill)) << describe (graph) << ": the picture never holds still";
}

/** Puts the pointer over the graph, as while a user drags there, and waits for what fades in under it, such as a graph's menus. */
void hoverOver (Mouse& mouse, juce::Component& graph)
{
    mouse.moveTo (graph.getLocalBounds().getCentre());
    settle();

    const auto hasFadedIn = [&] {
        return std::ranges::all_of (graph.getChildren(),
                                    [] (const auto* child) { return ! child->isVisible() || child->getAlpha() >= 1.0f; });
    };
    EXPECT_TRUE (waitUntil (hasFadedIn)) << describe (graph) << ": what shows under the pointer never fades in whole";
}

/** Drags the handle from where it is drawn to each place in turn; there it must be as whole as `whole` and, with the pointer back
    over the graph, clear of the view's controls and of the graph's labels.
*/
void checkAtEachPlace (juce::Component& view, juce::Component& graph, const Handle& handle, juce::Rectangle<int> whole,
                       const std::vector<Place>& places, std::vector<std::string>& faults)
{
    Mouse mouse (graph);

    for (const auto& place : places)
    {
        mouse.drag (handle.grab != nullptr ? handle.grab() : handle.find().getCentre(), place.beyond);
        leaveWindow (mouse, graph);

        if (! handle.findLabels().empty())
            waitForStillPicture (graph);

        const auto where = describe (graph) + ": " + handle.name + " at its " + place.name;
        const auto drawn = handle.find();
        checkWhole (drawn, whole, handle.clear, where, faults);
        hoverOver (mouse, graph);
        checkClear (view, graph, drawn, handle.findLabels(), where, faults);
        juce::NullCheckedInvocation::invoke (handle.putBack);
    }

    leaveWindow (mouse, graph);
}

/** Where a graph draws something that `show` switches, from a picture with it and one without. The graph may move on between two
    pictures, as when its scale settles, so this takes the first pair that differs by no more than a handle.
*/
juce::Rectangle<int> findSwitched (juce::Component& graph, const std::function<void (bool)>& show)
{
    juce::Rectangle<int> found;
    const auto differsByAHandle = [&]
    {
        found = findHandle (graph, show);
        return found.getWidth() < std::max (20, graph.getWidth() / 4) && found.getHeight() < std::max (20, graph.getHeight() / 4);
    };

    if (! waitUntil (differsByAHandle))
        ADD_FAILURE() << describe (graph) << ": the pictures never settle";

    show (true);
    return found;
}

void checkPoints (juce::Component& view, std::vector<std::string>& faults)
{
    for (auto* graph : findShowing<XY_Graph> (view))
    {
        Mouse mouse (*graph);
        mouse.click (graph->getLocalBounds().getCentre());
        leaveWindow (mouse, *graph);
        const auto inTheMiddle = findPoint (*graph);

        if (inTheMiddle.isEmpty())
            continue;

        // A press anywhere on a pad moves its point there.
        Handle point { "the point", [graph] { return findPoint (*graph); }, graph->getClearArea(),
                       [graph] { return findLabels (*graph); } };
        point.grab = [graph] { return graph->getLocalBounds().getCentre(); };
        checkAtEachPlace (view, *graph, point, inTheMiddle, beyondCorners (*graph), faults);
    }
}

/** Where a band's two markers are drawn. Switched off, a band is drawn as its markers alone, and its colour then tells them from
    all else.
*/
juce::Rectangle<int> findBandMarkers (ParaFreqGraph& graph, CreativeFilter& band)
{
    const auto wasEnabled = band.enabled.exchange (false);
    const auto colour = band.colour;
    const auto markers = findSwitched (graph, [&] (bool show) { band.colour = show ? juce::Colours::white : juce::Colours::black; });
    band.colour = colour;
    band.enabled = wasEnabled;
    return markers;
}

std::vector<std::pair<std::string, juce::Rectangle<int>>> findEachBandsMarkers (ParaFreqGraph& graph)
{
    std::vector<std::pair<std::string, juce::Rectangle<int>>> markers;
    int number = 0;

    for (auto& band : graph.getEQ().bands)
        if (++number; band.set)
            markers.emplace_back ("the markers of band " + std::to_string (number), findBandMarkers (graph, band));

    return markers;
}

/** What the view paints over the graph, in the view's coordinates: the components after it in painting order, other than its own. */
std::vector<Shown> findPaintedOver (juce::Component& view, const juce::Component& graph)
{
    std::vector<Shown> after;
    auto isAfter = false;

    const std::function<void (const juce::Component&, juce::Rectangle<int>)> walk =
        [&] (const juce::Component& parent, juce::Rectangle<int> room)
    {
        for (const auto* child : parent.getChildren())
        {
            if (! child->isVisible() || child->getAlpha() <= 0.0f || child->getBounds().isEmpty())
                continue;

            const auto visible = view.getLocalArea (&parent, child->getBounds()).getIntersection (room);

            if (child == &graph)
            {
                isAfter = true;
                continue;
            }

            if (isAfter)
                after.push_back ({ child, visible });
            else
                walk (*child, visible);
        }
    };

    walk (view, view.getLocalBounds());
    return after;
}

/** Where the view opens, nothing may lie over a graph's handles or over its response line, as a panel floating over it might. */
void checkUncovered (juce::Component& view, juce::Component& graph,
                     const std::vector<std::pair<std::string, juce::Rectangle<int>>>& handles, const std::vector<juce::Point<float>>& line,
                     std::vector<std::string>& faults)
{
    const auto where = describe (graph) + " as the view opens";

    for (const auto& above : findPaintedOver (view, graph))
    {
        for (const auto& [name, handle] : handles)
            if (const auto inView = view.getLocalArea (&graph, handle); ! handle.isEmpty() && above.visible.intersects (inView))
                faults.push_back (where + ": " + name + " at " + toString (inView) + ", under " + typeName (*above.component).toStdString()
                                  + " at " + toString (above.visible));

        juce::Range<int> covered;

        for (const auto point : line)
            if (const auto inView = view.getLocalPoint (&graph, point).roundToInt(); above.visible.contains (inView))
                covered = covered.isEmpty() ? juce::Range<int>::withStartAndLength (inView.x, 1) : covered.getUnionWith (inView.x);

        if (! covered.isEmpty())
            faults.push_back (where + ": the response line from x " + std::to_string (covered.getStart()) + " to "
                              + std::to_string (covered.getEnd()) + " lies under " + typeName (*above.component).toStdString() + " at "
                              + toString (above.visible));
    }
}

/** The response of all of an equaliser's bands, as its graph draws it: its points spread over the width, in decibels up. */
std::vector<juce::Point<float>> findResponseLine (ParaFreqGraph& graph)
{
    auto& eq = graph.getEQ();
    eq.refreshResponseCurves (graph.getWidth());
    const auto response = eq.getFreqResponse (-1);
    const auto span = response.getBounds().getHorizontalRange();
    std::vector<juce::Point<float>> line;

    for (juce::PathFlatteningIterator point (response); point.next();)
        line.emplace_back (span.getLength() > 0 ? (point.x1 - span.getStart()) / span.getLength() * (float) graph.getWidth() : 0.0f,
                           graph.getYforGain (point.y1));

    return line;
}

/** The markers of the first band placed, where it starts and at the ends of both of its ranges: 20 Hz and 20 kHz, each at the ends
    of its gain and at 0 dB.
*/
void checkBandMarkers (juce::Component& view, std::vector<std::string>& faults)
{
    for (auto* graph : findShowing<ParaFreqGraph> (view))
    {
        auto& eq = graph->getEQ();
        const auto placed = std::ranges::find_if (eq.bands, [] (const auto& band) { return band.set.load(); });

        if (placed == eq.bands.end())
            continue;

        auto& band = *placed;
        const auto findMarkers = [graph, &band] { return findBandMarkers (*graph, band); };

        const auto name = "the markers of band " + std::to_string (placed - eq.bands.begin() + 1);
        const Handle markers { name, findMarkers, graph->getClearArea(), [graph] { return findLabels (*graph); } };
        const auto where = describe (*graph) + ": " + name + " as the view opens";
        const auto whole = findMarkers();
        checkUncovered (view, *graph, findEachBandsMarkers (*graph), findResponseLine (*graph), faults);

        if (whole.isEmpty())
        {
            faults.push_back (where + " are not drawn");
            continue;
        }

        checkClear (view, *graph, whole, markers.findLabels(), where, faults);

        auto places = beyondCorners (*graph);
        const auto zeroDb = (int) graph->getYforGain (0);
        places.push_back ({ "left edge at 0 dB", { -overshoot, zeroDb } });
        places.push_back ({ "right edge at 0 dB", { graph->getWidth() + overshoot, zeroDb } });
        checkAtEachPlace (view, *graph, markers, whole, places, faults);
    }
}

/** The nodes of a curve as the view opens, and the one nearest the middle at each of the graph's corners. */
void checkCurveNodes (juce::Component& view, std::vector<std::string>& faults)
{
    for (auto* graph : findShowing<CurveGraph> (view))
    {
        if (graph->getSelectedBank() < 0)
            continue;

        const auto& nodes = graph->getProcessor().nodeBanks[(size_t) graph->getSelectedBank()];
        const auto findNode = [graph] (const CurveGraph::ControlNode* node)
        {
            // Selected, a node takes the accent colour.
            const auto selected = graph->selectedNode;
            const auto found = findSwitched (*graph, [&] (bool show) { graph->selectedNode = show ? node : nullptr; });
            graph->selectedNode = selected;
            return found;
        };

        std::vector<std::pair<CurveGraph::ControlNode*, juce::Rectangle<int>>> shown;

        for (auto* node : nodes)
            shown.emplace_back (node, findNode (node));

        if (shown.empty())
            continue;

        const auto middle = graph->getLocalBounds().getCentre();
        const auto [inTheMiddle, whole] =
            *std::ranges::min_element (shown, {}, [&] (const auto& each) { return each.second.getCentre().getDistanceFrom (middle); });

        std::vector<std::pair<std::string, juce::Rectangle<int>>> opening;

        for (size_t i = 0; i < shown.size(); ++i)
        {
            const auto name = "node " + std::to_string (i + 1);
            checkWhole (shown[i].second, whole, graph->getLocalBounds().toFloat(), describe (*graph) + ": " + name + " as the view opens",
                        faults);
            opening.emplace_back (name, shown[i].second);
        }

        checkUncovered (view, *graph, opening, {}, faults);

        // It goes back to the middle after each drag, or it would lie on an end node, which a press there then takes.
        Handle node { "the node nearest the middle", [&findNode, node = inTheMiddle] { return findNode (node); },
                      graph->getLocalBounds().toFloat() };
        const auto startDb = std::pair { inTheMiddle->in_dB.getParamValue(), inTheMiddle->out_dB.getParamValue() };
        node.putBack = [graph, moved = inTheMiddle, startDb]
        {
            moved->in_dB.setParamValue (startDb.first);
            moved->out_dB.setParamValue (startDb.second);
            graph->refreshCurve();
        };
        checkAtEachPlace (view, *graph, node, whole, beyondCorners (*graph), faults);
    }
}
} // namespace

void waitForGraphsToSettle (juce::Component& view)
{
    for (auto* graph : findShowing<XY_Graph> (view))
        waitForStillPicture (*graph);
}

std::vector<std::string> findCutHandles (juce::Component& view)
{
    std::vector<std::string> faults;
    checkPoints (view, faults);
    checkBandMarkers (view, faults);
    checkCurveNodes (view, faults);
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
        {
            const auto where = name + " at the pad's " + corner.name;
            const auto drawn = placeAt ({ (float) corner.x, (float) corner.y });
            checkWhole (drawn, inTheMiddle, pad->getLocalBounds().toFloat(), where, faults);
            checkClear (view, *pad, drawn, {}, where, faults);
        }
    }

    for (int index = 0; index < TessarelProcessor::numControlPoints; ++index)
        product.editControlPoint (index, [&] (ControlPoint& point) { point = before[(size_t) index]; });

    return faults;
}
} // namespace tessarel::test
