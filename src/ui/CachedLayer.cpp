#include "ui/CachedLayer.h"

#include "ui/ImageOps.h"

namespace tessarel
{
void CachedLayer::paint (juce::Graphics& g, juce::Rectangle<int> area, bool isStale, juce::Image::PixelFormat format, const Render& render)
{
    if (area.isEmpty())
        return;

    getPicture (area, g.getInternalContext().getPhysicalPixelScaleFactor(), isStale, format, render);

    // Drawn at the context's scale it is a plain copy. Where rounding leaves a little stretch, a smooth picture needs no smoothing.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setOpacity (1);

    if (image.getWidth() == area.getWidth() && image.getHeight() == area.getHeight())
        return drawImageAt (g, image, area.getPosition());

    g.drawImageTransformed (image, getPixelsToArea (image.getBounds(), area));
}

void CachedLayer::paintRows (juce::Graphics& g, juce::Rectangle<int> area, bool isStale, juce::Image::PixelFormat format,
                             const Render& render)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const juce::Rectangle pixels (std::max (1, juce::roundToInt ((float) area.getWidth() * scale)),
                                  std::max (1, juce::roundToInt ((float) area.getHeight() * scale)));

    if (isStale || area != drawnArea || image.getBounds() != pixels || image.getFormat() != format)
        renderRowsAt (pixels, area, format, render);

    paint (g, area, false, format, render);
}

namespace
{
template <int pixelStride>
void repeatAlongRows (const juce::Image::BitmapData& column, const juce::Image::BitmapData& rows)
{
    for (int y = 0; y < rows.height; ++y)
    {
        const auto* colour = column.getLinePointer (y);
        auto* pixel = rows.getLinePointer (y);

        for (int x = 0; x < rows.width; ++x, pixel += pixelStride)
            std::memcpy (pixel, colour, pixelStride);
    }
}
} // namespace

void CachedLayer::renderRowsAt (juce::Rectangle<int> pixels, juce::Rectangle<int> area, juce::Image::PixelFormat format,
                                const Render& render)
{
    // The column is drawn as the whole picture would be, squeezed to one pixel across.
    std::swap (image, column);
    renderAt ({ 1, pixels.getHeight() }, area, format, render);
    std::swap (image, column);

    if (image.getBounds() != pixels || image.getFormat() != format)
        image = juce::Image (format, pixels.getWidth(), pixels.getHeight(), false);

    const juce::Image::BitmapData from (column, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (image, juce::Image::BitmapData::writeOnly);

    if (to.pixelStride == 3)
        repeatAlongRows<3> (from, to);
    else
        repeatAlongRows<4> (from, to);
}

const juce::Image& CachedLayer::getPicture (juce::Rectangle<int> area, float scale, bool isStale, juce::Image::PixelFormat format,
                                            const Render& render)
{
    const juce::Rectangle pixels (std::max (1, juce::roundToInt ((float) area.getWidth() * scale)),
                                  std::max (1, juce::roundToInt ((float) area.getHeight() * scale)));

    if (isStale || area != drawnArea || image.getBounds() != pixels || image.getFormat() != format)
        renderAt (pixels, area, format, render);

    return image;
}

void CachedLayer::renderAt (juce::Rectangle<int> pixels, juce::Rectangle<int> area, juce::Image::PixelFormat format, const Render& render)
{
    if (image.getBounds() != pixels || image.getFormat() != format)
        image = juce::Image (format, pixels.getWidth(), pixels.getHeight(), true);
    else
        image.clear (pixels);

    juce::Graphics imageGraphics (image);
    imageGraphics.addTransform (getPixelsToArea (pixels, area).inverted());
    render (imageGraphics);
    drawnArea = area;
}

juce::AffineTransform CachedLayer::getPixelsToArea (juce::Rectangle<int> pixels, juce::Rectangle<int> area)
{
    return juce::AffineTransform::scale ((float) area.getWidth() / (float) pixels.getWidth(),
                                         (float) area.getHeight() / (float) pixels.getHeight())
        .translated (area.toFloat().getPosition());
}
} // namespace tessarel
