#include "ui/CachedLayer.h"
#include "ui/ImageOps.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
TEST (CachedLayer, PaintsRowsOfOneColourAsTheWholePictureWouldBe)
{
    // A shaded ground as the history graphs paint it: a solid colour under a translucent gradient of many stops from a line down.
    const auto area = juce::Rectangle (3, 5, 171, 97);
    const auto render = [&] (juce::Graphics& g)
    {
        const auto ground = juce::Colour (0xff202a36);
        auto shading = juce::ColourGradient::vertical (ground.withAlpha (0.0f), 30.0f, ground.withAlpha (0.0f), 102.0f);

        for (int i = 1; i < 10; ++i)
            shading.addColour (i / 10.0, juce::Colour::fromHSV ((float) i / 10, 0.7f, 0.8f, (float) i / 12));

        g.fillAll (ground);
        g.setGradientFill (shading);
        g.fillAll();
    };

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        for (const auto scale : { 1.0f, 1.5f })
        {
            const auto paint = [&] (bool inRows)
            {
                juce::Image screen (juce::Image::RGB, 200, 120, true);
                juce::Graphics g (screen);
                g.addTransform (juce::AffineTransform::scale (scale));
                CachedLayer layer;

                if (inRows)
                    layer.paintRows (g, area, true, format, render);
                else
                    layer.paint (g, area, true, format, render);

                return screen;
            };

            EXPECT_TRUE (hasSamePixels (paint (true), paint (false))) << (format == juce::Image::RGB ? "RGB, " : "ARGB, ") << scale;
        }
}
} // namespace
} // namespace tessarel::test
