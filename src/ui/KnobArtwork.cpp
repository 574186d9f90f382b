#include "ui/KnobArtwork.h"

#include "style/Resources.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
const juce::Rectangle<float> capViewBox (133.0f, 133.0f);

float angleOfFrame (int index)
{
    return knobAngle ((float) index / (SharedKnobCache::numFrames - 1));
}

void drawTurned (juce::Graphics& g, const juce::Drawable& drawing, juce::Rectangle<float> area, float angle)
{
    const auto fit = juce::RectanglePlacement().getTransformToFit (capViewBox, area);
    drawing.draw (g, 1.0f, fit.rotated (angle, area.getCentreX(), area.getCentreY()));
}

/** Gives every pixel the tint's hue and saturation, keeping its own brightness and alpha. */
void recolour (juce::Image& image, juce::Colour tint)
{
    const auto full = tint.withBrightness (1.0f);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            auto& pixel = *reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            const int level = std::max ({ pixel.getRed(), pixel.getGreen(), pixel.getBlue() });
            const auto dimmed = [level] (int channel) { return (juce::uint8) (channel * level / 255); };

            pixel.setARGB (pixel.getAlpha(), dimmed (full.getRed()), dimmed (full.getGreen()), dimmed (full.getBlue()));
        }
    }
}

std::unique_ptr<juce::Drawable> loadDrawing (const char* resourceName)
{
    int size = 0;
    const auto* text = CommonBinaryData::getNamedResource (resourceName, size);
    return juce::Drawable::createFromSVG (*juce::parseXML (juce::String::fromUTF8 (text, size)));
}
} // namespace

SharedKnobCache::SharedKnobCache()
    : track (loadDrawing ("knob_track_svg")), body (loadDrawing ("knob_svg")), highlights (loadDrawing ("knob_highlights_svg")),
      rotatingHighlights (loadDrawing ("knob_highlights_rot_svg"))
{}

const juce::Image& SharedKnobCache::getFrame (int index)
{
    auto& frame = frames[(size_t) index];

    if (frame.isNull())
    {
        frame = juce::Image (juce::Image::ARGB, frameSize, frameSize, true);
        juce::Graphics g (frame);
        drawTurned (g, *body, frame.getBounds().toFloat(), angleOfFrame (index));
    }

    return frame;
}

//==============================================================================
template <typename Render>
void KnobArtwork::drawLayer (juce::Graphics& g, KnobLayer& layer, KnobLayer::Subject subject, Render&& render)
{
    subject.pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();

    const auto pixels = (subject.area * subject.pixelScale).getSmallestIntegerContainer();
    const auto toImage = juce::AffineTransform::scale (subject.pixelScale).translated (-pixels.getPosition().toFloat());

    if (pixels.isEmpty())
        return;

    if (std::exchange (layer.subject, subject) != subject)
    {
        layer.image = juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true);

        {
            juce::Graphics canvas (layer.image);
            canvas.addTransform (toImage);
            render (canvas, subject.area.getWidth() * subject.pixelScale);
        }

        recolour (layer.image, subject.tint);
        ++numRenders;
    }

    g.setOpacity (1.0f);

    // At one pixel to a unit the layer lies on whole pixels, and is laid a row at a time.
    if (subject.pixelScale == 1.0f)
        return drawImageAt (g, layer.image, pixels.getPosition());

    g.drawImageTransformed (layer.image, toImage.inverted());
}

void KnobArtwork::drawTrack (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint, juce::Colour groove)
{
    drawLayer (g, track, { area, tint, groove.getARGB() },
               [&] (juce::Graphics& canvas, float)
               {
                   const auto outline = cache->track->getOutlineAsPath();
                   const auto fit = outline.getTransformToScaleToFit (area, true, juce::Justification::centredTop);

                   canvas.setColour (groove);
                   canvas.fillPath (outline, fit);
                   cache->track->draw (canvas, 1.0f, fit);
               });
}

void KnobArtwork::drawCap (juce::Graphics& g, juce::Rectangle<float> knobArea, juce::Colour tint, float position, float lightAngle)
{
    const auto area = knobArea.reduced (knobArea.getWidth() / 8.0f);
    const auto frame = juce::roundToInt (juce::jlimit (0.0f, 1.0f, position) * (SharedKnobCache::numFrames - 1));
    const auto lightDegrees = juce::roundToInt (juce::radiansToDegrees (lightAngle));

    drawLayer (g, body, { area, tint, frame },
               [&] (juce::Graphics& canvas, float sizeInPixels)
               {
                   // A frame would blur if it were enlarged.
                   if (sizeInPixels > SharedKnobCache::frameSize)
                       return drawTurned (canvas, *cache->body, area, angleOfFrame (frame));

                   canvas.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                   canvas.drawImage (cache->getFrame (frame), area);
               });

    drawLayer (g, highlights, { area, tint, lightDegrees },
               [&] (juce::Graphics& canvas, float) { drawTurned (canvas, *cache->highlights, area, lightAngle); });

    drawLayer (g, rotatingHighlights, { area, tint, frame },
               [&] (juce::Graphics& canvas, float) { drawTurned (canvas, *cache->rotatingHighlights, area, angleOfFrame (frame)); });
}
} // namespace tessarel
