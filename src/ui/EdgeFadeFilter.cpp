#include "ui/EdgeFadeFilter.h"

#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr float fadeFraction = 0.03f; // Of the shorter side.
constexpr int maxFadePixels = 40;
} // namespace

/** A rounded square that rises from nearly clear at the rim to opaque inside its border. Every mask is stretched from it. */
struct EdgeFadeFilter::SharedFade
{
    static constexpr int size = 128, border = 16;

    SharedFade()
    {
        juce::Graphics g (image);

        for (float ring = 0; ring < 10; ++ring)
        {
            g.setColour (juce::Colours::white.withAlpha (juce::square ((ring + 1) / 10)));
            g.fillRoundedRectangle (image.getBounds().toFloat().reduced (1.5f * ring), 24 - ring);
        }
    }

    juce::Image image { juce::Image::SingleChannel, size, size, true };
};

EdgeFadeFilter::EdgeFadeFilter() = default;
EdgeFadeFilter::~EdgeFadeFilter() = default;

int EdgeFadeFilter::getFadeWidth (int width, int height)
{
    return std::min ((int) ((float) std::min (width, height) * fadeFraction), maxFadePixels);
}

void EdgeFadeFilter::buildMask (int width, int height)
{
    const auto fade = getFadeWidth (width, height);

    // Nine slices: the corners keep their shape while the edges and the centre stretch.
    const std::array from { 0, SharedFade::border, SharedFade::size - SharedFade::border, SharedFade::size };
    const std::array toX { 0, fade, width - fade, width }, toY { 0, fade, height - fade, height };

    mask = juce::Image (juce::Image::SingleChannel, width, height, true);
    juce::Graphics g (mask);

    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            g.drawImage (sharedFade->image, toX[column], toY[row], toX[column + 1] - toX[column], toY[row + 1] - toY[row], from[column],
                         from[row], from[column + 1] - from[column], from[row + 1] - from[row]);

    findTranslucentSpans();
}

void EdgeFadeFilter::findTranslucentSpans()
{
    const juce::Image::BitmapData levels (mask, juce::Image::BitmapData::readOnly);
    const auto half = levels.width / 2;
    translucentSpans.assign ((size_t) levels.height, {});

    for (int y = 0; y < levels.height; ++y)
    {
        auto& [leftEnd, rightStart] = translucentSpans[(size_t) y];
        rightStart = levels.width;

        for (int x = 0; x < half; ++x)
            if (*levels.getPixelPointer (x, y) < 255)
                leftEnd = x + 1;

        for (int x = levels.width - 1; x >= half; --x)
            if (*levels.getPixelPointer (x, y) < 255)
                rightStart = x;
    }
}

void EdgeFadeFilter::applyEffect (juce::Image& source, juce::Graphics& destination, float, float)
{
    if (mask.getBounds() != source.getBounds())
        buildMask (source.getWidth(), source.getHeight());

    auto faded = source.convertedToFormat (juce::Image::ARGB);

    {
        const juce::Image::BitmapData pixels (faded, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData levels (mask, juce::Image::BitmapData::readOnly);

        const auto fadeRun = [&] (int y, int fromX, int toX)
        {
            for (int x = fromX; x < toX; ++x)
                if (const int level = *levels.getPixelPointer (x, y); level < 255)
                    reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->multiplyAlpha (level);
        };

        // Only these pixels can change: in each half of a row, those from the edge to the innermost translucent one.
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto [leftEnd, rightStart] = translucentSpans[(size_t) y];
            fadeRun (y, 0, leftEnd);
            fadeRun (y, rightStart, pixels.width);
        }
    }

    // The source is already at the display's resolution, so smoothing would only blur it, and slowly.
    destination.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    destination.setOpacity (1.0f);
    drawImageAt (destination, faded);
}
} // namespace tessarel
