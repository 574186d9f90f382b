#include "tests/support/Pictures.h"

namespace tessarel::test
{
namespace
{
template <typename Visitor>
void forEachPixel (const juce::Image& image, Visitor visit)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            visit (x, y, pixels.getPixelColour (x, y));
}
} // namespace

juce::Image renderToImage (juce::Component& component, float scale)
{
    // A component may be shrunk to nothing, but an image may not: it still gets a pixel to paint into.
    const auto bounds = (component.getLocalBounds().toFloat() * scale).toNearestInt();
    juce::Image image (juce::Image::ARGB, std::max (1, bounds.getWidth()), std::max (1, bounds.getHeight()), true,
                       juce::SoftwareImageType());

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

void savePicture (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TESSAREL_PICTURES", {});

    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();
    file.create();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}

int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& matches)
{
    int count = 0;
    forEachPixel (image, [&] (int, int, juce::Colour colour) { count += matches (colour); });
    return count;
}

int countDifferentPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    forEachPixel (a, [&] (int x, int y, juce::Colour colour) { count += colour != b.getPixelAt (x, y); });
    return count;
}

juce::Rectangle<int> boundsOfPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& matches)
{
    juce::Rectangle<int> bounds;

    forEachPixel (image,
                  [&] (int x, int y, juce::Colour colour)
                  {
                      if (matches (colour))
                          bounds = bounds.getUnion ({ x, y, 1, 1 });
                  });

    return bounds;
}

juce::Rectangle<int> boundsOfDifferences (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData other (b, juce::Image::BitmapData::readOnly);
    juce::Rectangle<int> bounds;

    forEachPixel (a,
                  [&] (int x, int y, juce::Colour colour)
                  {
                      if (colour != other.getPixelColour (x, y))
                          bounds = bounds.getUnion ({ x, y, 1, 1 });
                  });

    return bounds;
}

float hueDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (std::remainder (a.getHue() - b.getHue(), 1.0f));
}
} // namespace tessarel::test
