#include "mods/Curve.h"

#include "support/StoredNumber.h"
#include "support/UnitInterval.h"

namespace tessarel
{
namespace
{
/** A pasted node may lie outside 0..1 in x. */
void sanitise (Curve::ControlNode& node) noexcept
{
    node.x = std::isfinite (node.x) ? node.x : 0.0f;

    for (auto* coordinate : { &node.y, &node.curve_x, &node.curve_y })
        *coordinate = limitToUnit (*coordinate);
}
} // namespace

Curve::Curve()
{
    addNode ({ .x = 0, .y = 0 });
    addNode ({ .x = 1, .y = 1 });
    refreshCurve();
}

Curve::ControlNode::Ptr Curve::addNode (const ControlNode& node)
{
    const juce::ScopedLock held (lock);
    return nodes.emplace_back (std::make_shared<ControlNode> (node));
}

bool Curve::removeNode (const ControlNode::Ptr& node)
{
    const juce::ScopedLock held (lock);
    return nodes.size() > 1 && std::erase (nodes, ControlNode::Ptr (node)) > 0;
}

void Curve::refreshCurve (float from, float to)
{
    constexpr int numPathPoints = 500;
    const juce::ScopedLock held (lock);

    if (nodes.empty())
        addNode (published.read()->front());

    for (const auto& node : nodes)
        sanitise (*node);

    std::ranges::stable_sort (nodes, {}, &ControlNode::x);

    std::vector<ControlNode> copy;
    std::ranges::transform (nodes, std::back_inserter (copy), [] (const auto& node) { return *node; });
    published.set (std::move (copy));

    path.clear();
    path.startNewSubPath (from, 1 - getValueAt (from));

    for (int i = 1; i < numPathPoints; ++i)
    {
        const auto x = std::lerp (from, to, (float) i / numPathPoints);
        path.lineTo (x, 1 - getValueAt (x));
    }

    sendChangeMessage();
}

juce::Path Curve::getPath() const
{
    const juce::ScopedLock held (lock);
    return path;
}

float Curve::getValueAt (float x, bool updateReadPosition) noexcept
{
    if (updateReadPosition)
        readPosition = x;

    const auto all = published.read();

    if (! (x > all->front().x))
        return all->front().y;

    if (x >= all->back().x)
        return all->back().y;

    const auto high = std::ranges::upper_bound (*all, x, {}, &ControlNode::x);
    const auto low = std::prev (high);
    const auto t = (x - low->x) / (high->x - low->x);

    switch (low->curveType)
    {
        case 0: return std::lerp (low->y, high->y, t);
        case 1: return std::lerp (low->y, high->y, 2 * low->curve_y * (t - t * t) + t * t);
        default: return 1.0f;
    }
}

void Curve::saveScene (juce::ValueTree node) const
{
    const auto all = published.read();
    node.removeAllChildren (nullptr);

    for (const auto& point : *all)
        node.appendChild ({ "node",
                            { { "x", point.x },
                              { "y", point.y },
                              { "active", point.active },
                              { "curve_x", point.curve_x },
                              { "curve_y", point.curve_y },
                              { "curveType", point.curveType } } },
                          nullptr);
}

void Curve::loadScene (const juce::ValueTree& node)
{
    if (node.getNumChildren() == 0)
        return;

    const juce::ScopedLock held (lock);
    nodes.clear();

    for (const auto& stored : node)
        addNode ({ .active = stored["active"],
                   .x = readStoredNumber (stored, "x", -1, 2, 0),
                   .y = readStoredNumber (stored, "y", 0, 1, 0),
                   .curve_x = readStoredNumber (stored, "curve_x", 0, 1, 0.5f),
                   .curve_y = readStoredNumber (stored, "curve_y", 0, 1, 0.5f),
                   .curveType = stored.getProperty ("curveType", 1) });

    refreshCurve();
}
} // namespace tessarel
