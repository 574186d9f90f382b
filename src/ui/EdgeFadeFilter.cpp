#include "ui/EdgeFadeFilter.h"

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

void EdgeFadeFilter::buildMask (int width, int height)
{
    const auto fade = std::min ((int) ((float) std::min (width, height) * fadeFraction), maxFadePixels);
    fadePixels = fade;

    // Nine slices: the corners keep their shape while the edges and the centre stretch.
    const std::array from { 0, SharedFade::border, SharedFade::size - SharedFade::border, SharedFade::size };
    const std::array toX { 0, fade, width - fade, width }, toY { 0, fade, height - fade, height };

    mask = juce::Image (juce::Image::SingleChannel, width, height, true);
    juce::Graphics g (mask);

    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            g.drawImage (sharedFade->image, toX[column], toY[row], toX[column + 1] - toX[column], toY[row + 1] - toY[row], from[column],
                         from[row], from[column + 1] - from[column], from[row + 1] - from[row]);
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

        // Inside its rim the mask is opaque, so only the rim's pixels change.
        for (int y = 0; y < pixels.height; ++y)
        {
            if (y < fadePixels || y >= pixels.height - fadePixels)
            {
                fadeRun (y, 0, pixels.width);
                continue;
            }

            fadeRun (y, 0, std::min (fadePixels, pixels.width));
            fadeRun (y, std::max (fadePixels, pixels.width - fadePixels), pixels.width);
        }
    }

    // The source is already at the display's resolution, so smoothing would only blur it, and slowly.
    destination.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    destination.setOpacity (1.0f);
    destination.drawImageAt (faded, 0, 0);
}
} // namespace tessarel
