#include "tests/support/Pictures.h"
#include "ui/FigureClipping.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Point = juce::Point<float>;

constexpr auto width = 240, height = 180;

/** Thirteen uneven turns around `centre`, some 60 pixels across: rings a pixel or two apart that cross each other. */
std::vector<Point> makeSpiral (Point centre, float radius)
{
    juce::Random random (7);
    std::vector<Point> points;

    for (int k = 0; k < 512; ++k)
        points.push_back (centre.getPointOnCircumference (radius * (1 + 0.2f * (random.nextFloat() - 0.5f)),
                                                          (float) k / juce::MathConstants<float>::twoPi));

    return points;
}

/** A jagged line as long as the picture is wide, turned, with sharp corners. */
std::vector<Point> makeJaggedLine (Point start, float angle)
{
    juce::Random random (8);
    std::vector<Point> points;

    for (int k = 0; k < 400; ++k)
        points.push_back (start + Point ((float) k * 0.6f, 15 * (random.nextFloat() - 0.5f)).rotatedAboutOrigin (angle));

    return points;
}

juce::Path pathThrough (const std::vector<Point>& points)
{
    juce::Path path;
    path.startNewSubPath (points.front());

    for (const auto& p : points)
        path.lineTo (p);

    return path;
}

juce::Image drawOnNoise (const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    juce::Random random (9);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), 40, 90, (juce::uint8) random.nextInt (256)));

    juce::Graphics g (image);
    g.setGradientFill ({ juce::Colours::orange, 120, 90, juce::Colours::cyan.withAlpha (0.2f), 220, 90, true });
    g.setOpacity (0.8f);
    draw (g);
    return image;
}

int largestChannelDifference (const juce::Image& a, const juce::Image& b)
{
    auto largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

            for (const auto difference :
                 { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = std::max (largest, std::abs (difference));
        }

    return largest;
}

struct Figure
{
    const char* name;
    std::vector<Point> points;
};

/** Centred inside, on an edge, on a corner, and reaching out of every side. */
std::vector<Figure> figures()
{
    return { { "spiral inside", makeSpiral ({ 120, 90 }, 30) },
             { "spiral on the left edge", makeSpiral ({ 0, 90 }, 60) },
             { "spiral on a corner", makeSpiral ({ 240, 0 }, 70) },
             { "spiral larger than the picture", makeSpiral ({ 120, 90 }, 150) },
             { "jagged line across", makeJaggedLine ({ -60, 40 }, 0.3f) },
             { "jagged line out of the bottom", makeJaggedLine ({ 100, 100 }, 1.3f) },
             { "jagged line coming back", makeJaggedLine ({ 250, 20 }, 2.8f) } };
}

// The clip margin of a stroke must lie beyond its joints' reach.
const auto seen = juce::Rectangle<float> (width, height).expanded (8);
} // namespace

TEST (FigureClipping, StrokesTheSamePixelsAsTheWholeLine)
{
    for (const auto& figure : figures())
        for (const auto joint : { juce::PathStrokeType::curved, juce::PathStrokeType::beveled })
        {
            const juce::PathStrokeType stroke (1.2f, joint, juce::PathStrokeType::butt);
            const auto whole = drawOnNoise ([&] (auto& g) { g.strokePath (pathThrough (figure.points), stroke); });
            const auto cut =
                drawOnNoise ([&] (auto& g) { FigureClipping::stroke (g, FigureClipping::polylineWithin (figure.points, seen), stroke); });

            EXPECT_GT (countDifferentPixels (whole, drawOnNoise ([] (auto&) {})), 500) << figure.name << ": drew next to nothing";
            EXPECT_LE (largestChannelDifference (whole, cut), 1) << figure.name;
        }
}

TEST (FigureClipping, FillsTheSamePixelsAsTheWholeLineUnderEitherRule)
{
    for (const auto& figure : figures())
        for (const auto isNonZero : { true, false })
        {
            auto whole = pathThrough (figure.points), cut = FigureClipping::filledLineWithin (figure.points, seen);
            whole.setUsingNonZeroWinding (isNonZero);
            cut.setUsingNonZeroWinding (isNonZero);

            const auto expected = drawOnNoise ([&] (auto& g) { g.fillPath (whole); });
            EXPECT_GT (countDifferentPixels (expected, drawOnNoise ([] (auto&) {})), 500) << figure.name << ": drew next to nothing";
            EXPECT_LE (largestChannelDifference (expected, drawOnNoise ([&] (auto& g) { FigureClipping::fill (g, cut); })), 1)
                << figure.name << (isNonZero ? ", non-zero" : ", even-odd");
        }
}

TEST (FigureClipping, LeavesOutWhatLiesBeyond)
{
    const auto spiral = makeSpiral ({ 0, 0 }, 60);
    const auto countPoints = [] (const juce::Path& path)
    {
        auto count = 0;

        for (juce::Path::Iterator i (path); i.next();)
            count += i.elementType != juce::Path::Iterator::closePath;

        return count;
    };

    // Centred on a corner, three quarters of it lie outside.
    EXPECT_LT (countPoints (FigureClipping::polylineWithin (spiral, seen)), 200);
    EXPECT_LT (countPoints (FigureClipping::filledLineWithin (spiral, seen)), 300);

    const auto farAway = makeSpiral ({ -500, 90 }, 60);
    EXPECT_TRUE (FigureClipping::polylineWithin (farAway, seen).isEmpty());
    EXPECT_LE (countPoints (FigureClipping::filledLineWithin (farAway, seen)), 4);

    // Inside, nothing is left out.
    EXPECT_EQ (countPoints (FigureClipping::polylineWithin (makeSpiral ({ 120, 90 }, 30), seen)), 512);
}
} // namespace tessarel::test
