#include "ui/ImageOps.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tessarel
{
void PrintTo (PixelInstructions instructions, std::ostream* stream)
{
    *stream << (instructions == PixelInstructions::avx2 ? "AVX2" : "the baseline");
}
} // namespace tessarel

namespace tessarel::test
{
namespace
{
/** Premultiplied noise with clear and solid patches, since those take their own paths through a blend. */
juce::Image makeNoise (int width, int height, juce::Image::PixelFormat format, int seed)
{
    juce::Image image (format, width, height, false, juce::SoftwareImageType());
    juce::Random random (seed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto kind = random.nextInt (8);
            const auto alpha = kind == 0 ? 0 : kind == 1 ? 255 : random.nextInt (256);
            image.setPixelAt (x, y,
                              juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                            (juce::uint8) random.nextInt (256), (juce::uint8) alpha));
        }

    return image;
}

/** The noise with two of every three stretches of eight pixels cleared, a stretch further along on each row: a trail's or a curve's
    layer is mostly clear, and a clear stretch is passed over in a blend.
*/
juce::Image makeSparseNoise (int width, int height, int seed)
{
    auto image = makeNoise (width, height, juce::Image::ARGB, seed);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x / 8 + y) % 3 != 0)
                image.setPixelAt (x, y, juce::Colours::transparentBlack);

    return image;
}

bool haveSameBytes (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly), second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t) (a.getWidth() * first.pixelStride)) != 0)
            return false;

    return true;
}

/** Each test runs on every set of instructions that the drawing has, where this processor has it, since each must give the very
    pixels of the renderer.
*/
class ImageOps : public testing::TestWithParam<PixelInstructions>
{
protected:
    void SetUp() override
    {
        if (! runOn (GetParam()))
            GTEST_SKIP() << "This processor cannot run these instructions.";
    }

    void TearDown() override
    {
        // Back to the widest, as a program starts.
        runOn (PixelInstructions::avx2) || runOn (PixelInstructions::baseline);
    }
};

INSTANTIATE_TEST_SUITE_P (On, ImageOps, testing::Values (PixelInstructions::baseline, PixelInstructions::avx2),
                          [] (const auto& info) { return info.param == PixelInstructions::avx2 ? "AVX2" : "Baseline"; });

TEST_P (ImageOps, FadingMatchesTheRenderer)
{
    for (const auto multiplier : { 0.0f, 0.3f, 0.7f, 0.93f, 0.999f, 1.0f })
    {
        auto expected = makeNoise (37, 23, juce::Image::ARGB, 1);
        auto faded = expected.createCopy();
        expected.multiplyAllAlphas (multiplier);
        multiplyAlphas (faded, multiplier);
        EXPECT_TRUE (haveSameBytes (faded, expected)) << multiplier;
    }
}

/** Rows of every width around the four, eight and sixteen pixels that are taken together, and one long row. */
const auto rowWidths = []
{
    std::vector<int> widths (40);
    std::iota (widths.begin(), widths.end(), 1);
    widths.push_back (53);
    return widths;
}();

TEST_P (ImageOps, LayingOverMatchesTheRenderer)
{
    for (const auto width : rowWidths)
        for (const auto isSparse : { false, true })
        {
            const auto top = isSparse ? makeSparseNoise (width, 31, 2) : makeNoise (width, 31, juce::Image::ARGB, 2);

            for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
            {
                auto expected = makeNoise (width, 31, format, 3);
                auto laid = expected.createCopy();
                juce::Graphics (expected).drawImageAt (top, 0, 0);
                drawImageOver (laid, top);
                EXPECT_TRUE (haveSameBytes (laid, expected))
                    << (format == juce::Image::RGB ? "RGB, " : "ARGB, ") << (isSparse ? "mostly clear, " : "") << width << " wide";
            }

            for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
            {
                const auto ground = juce::Colour (0xff102030);
                auto expected = makeNoise (width, 31, format, 4);
                auto laid = expected.createCopy();
                {
                    juce::Graphics g (expected);
                    g.setColour (ground);
                    g.fillRect (top.getBounds());
                    g.drawImageAt (top, 0, 0);
                }
                {
                    juce::Graphics g (laid);
                    drawImageOverGroundAt (g, top, ground);
                }
                EXPECT_TRUE (haveSameBytes (laid, expected)) << "over a ground, " << (format == juce::Image::RGB ? "RGB, " : "ARGB, ")
                                                             << (isSparse ? "mostly clear, " : "") << width << " wide";
            }
        }
}

TEST_P (ImageOps, ClearingAndCopyingMatchTheRenderer)
{
    for (const auto colour : { juce::Colour (0xff102030), juce::Colour (0x80ff8040), juce::Colour (0x00ffffff) })
    {
        auto expected = makeNoise (29, 17, juce::Image::ARGB, 6);
        auto cleared = expected.createCopy();
        expected.clear (expected.getBounds(), colour);
        clearTo (cleared, colour);
        EXPECT_TRUE (haveSameBytes (cleared, expected)) << colour.toString();
    }
}

TEST_P (ImageOps, DrawingIntoAContextMatchesTheRenderer)
{
    const auto top = makeNoise (41, 27, juce::Image::ARGB, 10);
    const auto ground = juce::Colour (0xff304050);

    // Each sets the context up as a paint can find it: moved to a child's origin, clipped to what needs painting, and so on.
    const std::pair<const char*, std::function<void (juce::Graphics&)>> cases[] = {
        { "as it is", [] (auto&) {} },
        { "moved to a child's origin", [] (auto& g) { g.setOrigin (5, 3); } },
        { "moved so that it hangs over the edges", [] (auto& g) { g.setOrigin (-9, 30); } },
        { "clipped to a rectangle", [] (auto& g) { g.reduceClipRegion (7, 4, 20, 11); } },
        { "clipped around a hole",
          [] (auto& g) {
              g.excludeClipRegion ({ 10, 8, 9, 6 });
          } },
        { "clipped to an ellipse",
          [] (auto& g)
          {
              juce::Path ellipse;
              ellipse.addEllipse (3, 2, 30, 20);
              g.reduceClipRegion (ellipse);
          } },
        { "at half opacity", [] (auto& g) { g.setOpacity (0.5f); } },
        { "scaled", [] (auto& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); } },
        { "moved by a fraction", [] (auto& g) { g.addTransform (juce::AffineTransform::translation (2.5f, 1.25f)); } },
        { "inside a translucent layer", [] (auto& g) { g.beginTransparencyLayer (0.6f); } },
    };

    for (const auto isOverGround : { false, true })
        for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
            for (const auto& [name, setUp] : cases)
            {
                const auto draw = [&] (bool isOurs)
                {
                    auto screen = makeNoise (47, 37, format, 11);
                    {
                        juce::Graphics g (screen);
                        setUp (g);

                        if (isOurs)
                        {
                            isOverGround ? drawImageOverGroundAt (g, top, ground, { 4, 6 }) : drawImageAt (g, top, { 4, 6 });
                        }
                        else
                        {
                            if (isOverGround)
                            {
                                g.setColour (ground);
                                g.fillRect (top.getBounds() + juce::Point (4, 6));
                            }

                            g.drawImageAt (top, 4, 6);
                        }
                    }
                    return screen;
                };

                EXPECT_TRUE (haveSameBytes (draw (true), draw (false)))
                    << (isOverGround ? "over a ground, " : "") << (format == juce::Image::RGB ? "RGB, " : "ARGB, ") << name;
            }
}

TEST_P (ImageOps, TransformedDrawingMatchesTheRenderer)
{
    const auto source = makeNoise (67, 45, juce::Image::ARGB, 4);
    const auto pivot = juce::Point (40.0f, 20.0f);

    const std::pair<const char*, juce::AffineTransform> cases[] = {
        { "turned and zoomed in, as the pad drifts",
          juce::AffineTransform::rotation (0.04f, pivot.x, pivot.y).scaled (1.05f, 1.05f, pivot.x, pivot.y) },
        { "turned and zoomed out, leaving a margin",
          juce::AffineTransform::rotation (-0.03f, pivot.x, pivot.y).scaled (0.93f, 0.93f, pivot.x, pivot.y) },
        { "turned a hair, its edges nearly level",
          juce::AffineTransform::rotation (0.004f, pivot.x, pivot.y).scaled (0.97f, 0.97f, pivot.x, pivot.y) },
        { "stretched to twice its size, as a spectrum is shown", juce::AffineTransform::scale (2.0f) },
        { "shrunk to a few pixels", juce::AffineTransform::scale (0.1f).translated (7.3f, 5.6f) },
        { "enlarged past every edge", juce::AffineTransform::scale (3.7f, 2.2f).translated (-50.0f, -31.0f) },
        { "doubled, as a half-size picture fills its view", juce::AffineTransform::scale (2.0f) },
        { "a hair over doubled, into a view of odd size", juce::AffineTransform::scale (135.0f / 67.0f, 91.0f / 45.0f) },
        { "mirrored", juce::AffineTransform::scale (-1.0f, 1.0f).translated (66.5f, 0.25f) },
        { "turned a quarter", juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (50.0f, -4.0f) },
        { "moved by a fraction of a pixel", juce::AffineTransform::translation (3.4f, -2.7f) },
        { "nearly only moved", juce::AffineTransform::rotation (0.001f).translated (1.5f, 0.0f) },
        { "out of sight", juce::AffineTransform::translation (500.0f, 0.0f) },
        { "flattened to nothing", juce::AffineTransform::scale (0.0f, 1.0f) },
    };

    // Opaque, as the pad lays its last frame; faded, as a scope's echo is laid; and at opacities that round to the ends.
    for (const auto opacity : { 1.0f, 0.7f, 0.33f, 0.999f, 0.001f })
        for (const auto& [name, transform] : cases)
        {
            auto expected = makeNoise (61, 83, juce::Image::ARGB, 5);
            auto drawn = expected.createCopy();
            {
                juce::Graphics g (expected);
                g.setOpacity (opacity);
                g.drawImageTransformed (source, transform);
            }
            drawImageTransformedOver (drawn, source, transform, opacity);
            EXPECT_TRUE (haveSameBytes (drawn, expected)) << name << ", at " << opacity;
        }
}
TEST_P (ImageOps, TransformedDrawingMatchesTheRendererOverShortSpansAndSmallSources)
{
    // Narrow destinations give spans of every width around the four that are sampled together; small sources put most
    // samples at their edges, where the outermost pixels stretch on.
    const auto turned = [] (juce::Point<int> size)
    {
        const auto pivot = size.toFloat() / 2;
        return juce::AffineTransform::rotation (0.07f, pivot.x, pivot.y).scaled (1.04f, 0.96f, pivot.x, pivot.y).translated (0.3f, -0.6f);
    };

    for (const auto sourceSize : { juce::Point (67, 45), juce::Point (2, 2), juce::Point (1, 9), juce::Point (9, 1), juce::Point (1, 1) })
        for (int width = 1; width <= 40; ++width)
            for (const auto& transform : { turned (sourceSize), juce::AffineTransform::scale (4.3f, 3.1f).translated (-1.7f, -2.2f),
                                           juce::AffineTransform::rotation (-0.5f).scaled (0.8f).translated (0.4f, 3.0f) })
                for (const auto opacity : { 1.0f, 0.6f })
                {
                    const auto source = makeNoise (sourceSize.x, sourceSize.y, juce::Image::ARGB, 12 + width);
                    auto expected = makeNoise (width, 13, juce::Image::ARGB, 30 + width);
                    auto drawn = expected.createCopy();
                    {
                        juce::Graphics g (expected);
                        g.setOpacity (opacity);
                        g.drawImageTransformed (source, transform);
                    }
                    drawImageTransformedOver (drawn, source, transform, opacity);
                    EXPECT_TRUE (haveSameBytes (drawn, expected))
                        << sourceSize.x << " by " << sourceSize.y << " into " << width << " wide, " << transform.mat00 << " "
                        << transform.mat01 << ", at " << opacity;
                }
}
TEST_P (ImageOps, FeedbackMatchesTheRendererFrameForFrame)
{
    // A picture faded and laid, turned and zoomed, over itself at every frame, as a feedback display draws it: any byte that
    // came out otherwise would be carried on and spread by every frame after.
    auto ours = makeNoise (160, 96, juce::Image::ARGB, 40), theirs = ours.createCopy();
    auto previousOurs = makeNoise (160, 96, juce::Image::ARGB, 41), previousTheirs = previousOurs.createCopy();
    juce::Random random (42);

    for (int frame = 0; frame < 40; ++frame)
    {
        const auto pivot = juce::Point (random.nextFloat() * 160, random.nextFloat() * 96);
        const auto drift = juce::AffineTransform::rotation ((random.nextFloat() - 0.5f) * 0.15f, pivot.x, pivot.y)
                               .scaled (0.93f + 0.14f * random.nextFloat(), 0.93f + 0.14f * random.nextFloat(), pivot.x, pivot.y);
        const auto fade = 0.9f + 0.099f * random.nextFloat();

        multiplyAlphas (ours, fade);
        drawImageTransformedOver (ours, previousOurs, drift);
        theirs.multiplyAllAlphas (fade);
        juce::Graphics (theirs).drawImageTransformed (previousTheirs, drift);

        ASSERT_TRUE (haveSameBytes (ours, theirs)) << "frame " << frame;
        std::swap (ours, previousOurs);
        std::swap (theirs, previousTheirs);
    }
}

TEST_P (ImageOps, StretchedDrawingMatchesTheRenderer)
{
    // A spectrum's picture is drawn at half its view's size, a pixel smaller where the view's side is odd.
    const std::tuple<const char*, juce::Point<int>, juce::Point<int>> cases[] = {
        { "doubled", { 60, 40 }, { 120, 80 } },
        { "doubled into odd sides", { 60, 41 }, { 121, 83 } },
        { "as a small view's", { 25, 25 }, { 50, 51 } },
        { "as a wide graph's", { 407, 113 }, { 815, 227 } },
        { "as a full-width graph's", { 640, 180 }, { 1281, 361 } },
        { "shrunk", { 90, 70 }, { 41, 29 } },
        { "to a single pixel", { 9, 7 }, { 1, 1 } },
        { "from a single pixel", { 1, 1 }, { 13, 6 } },
        { "kept as it is", { 31, 17 }, { 31, 17 } },
    };

    for (const auto& [name, from, to] : cases)
    {
        const auto source = makeNoise (from.x, from.y, juce::Image::ARGB, 6);
        juce::Image expected (juce::Image::ARGB, to.x, to.y, true, juce::SoftwareImageType());
        auto stretched = makeNoise (to.x, to.y, juce::Image::ARGB, 7);
        juce::Graphics (expected).drawImage (source, expected.getBounds().toFloat());
        stretched.clear (stretched.getBounds());
        drawImageTransformedOver (stretched, source,
                                  juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                      .getTransformToFit (source.getBounds().toFloat(), stretched.getBounds().toFloat()));
        EXPECT_TRUE (haveSameBytes (stretched, expected)) << name;
    }
}
} // namespace
} // namespace tessarel::test
