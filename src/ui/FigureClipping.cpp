#include "ui/FigureClipping.h"

namespace tessarel::FigureClipping
{
namespace
{
using Point = juce::Point<float>;

/** One side of the rectangle, as a half-plane: what lies on the far side of `bound` along one axis. */
struct Side
{
    bool isVertical; ///< A left or right edge, which bounds x.
    float bound;
    bool keepsGreater;

    float along (Point p) const { return isVertical ? p.x : p.y; }
    bool keeps (Point p) const { return keepsGreater ? along (p) >= bound : along (p) <= bound; }

    Point nearest (Point p) const { return isVertical ? Point (bound, p.y) : Point (p.x, bound); }

    Point crossing (Point from, Point to) const
    {
        const auto proportion = (bound - along (from)) / (along (to) - along (from));
        const auto crossed = from + (to - from) * proportion;
        return isVertical ? Point (bound, crossed.y) : Point (crossed.x, bound);
    }
};

std::array<Side, 4> sidesOf (juce::Rectangle<float> r)
{
    return { { { true, r.getX(), true }, { true, r.getRight(), false }, { false, r.getY(), true }, { false, r.getBottom(), false } } };
}

/** One pass of the clipper: each segment that crosses the side is cut where it crosses, and a stretch that lies beyond is
    replaced by the stretch of the side between where it left and came back, which carries the winding that it took. A line
    that begins or ends beyond does so at the nearest point of the side.
*/
void clipTo (const Side& side, const std::vector<Point>& line, std::vector<Point>& kept)
{
    kept.clear();
    kept.push_back (side.keeps (line.front()) ? line.front() : side.nearest (line.front()));

    for (size_t i = 1; i < line.size(); ++i)
    {
        const auto from = line[i - 1], to = line[i];

        if (side.keeps (to))
        {
            if (! side.keeps (from))
                kept.push_back (side.crossing (from, to));

            kept.push_back (to);
        }
        else if (side.keeps (from))
        {
            kept.push_back (side.crossing (from, to));
        }
    }

    if (! side.keeps (line.back()))
        kept.push_back (side.nearest (line.back()));
}
} // namespace

juce::Path polylineWithin (std::span<const Point> points, juce::Rectangle<float> within)
{
    const auto isBeyond = [&] (Point a, Point b)
    {
        return (a.x < within.getX() && b.x < within.getX()) || (a.x > within.getRight() && b.x > within.getRight())
               || (a.y < within.getY() && b.y < within.getY()) || (a.y > within.getBottom() && b.y > within.getBottom());
    };

    juce::Path path;
    auto isDrawing = false;

    for (size_t i = 1; i < points.size(); ++i)
    {
        if (isBeyond (points[i - 1], points[i]))
        {
            isDrawing = false;
            continue;
        }

        if (! std::exchange (isDrawing, true))
            path.startNewSubPath (points[i - 1]);

        path.lineTo (points[i]);
    }

    return path;
}

juce::Path filledLineWithin (std::span<const Point> points, juce::Rectangle<float> within)
{
    juce::Path path;

    if (points.size() < 2)
        return path;

    std::vector<Point> line (points.begin(), points.end()), kept;
    kept.reserve (line.size() + 8);

    for (const auto& side : sidesOf (within))
    {
        clipTo (side, line, kept);
        std::swap (line, kept);
    }

    path.startNewSubPath (line.front());

    for (size_t i = 1; i < line.size(); ++i)
        path.lineTo (line[i]);

    return path;
}

void fill (juce::Graphics& g, const juce::Path& path)
{
    if (path.isEmpty())
        return;

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer().expanded (1));
    g.fillPath (path);
}

void stroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& type)
{
    juce::Path outline;
    type.createStrokedPath (outline, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fill (g, outline);
}
} // namespace tessarel::FigureClipping
