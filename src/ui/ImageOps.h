#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Drawing between images that a display redraws whole at every frame. Each call gives the very pixels that JUCE's software
    renderer gives for the drawing named beside it, in a fraction of the time: the renderer takes each pixel through its general
    paths, these run along a row at a time. The images are premultiplied ARGB unless said otherwise. Any one thread at a time.
*/

namespace tessarel
{
/** As `image.clear (image.getBounds(), colour)`. */
void clearTo (juce::Image& image, juce::Colour colour);

/** Whether every pixel of a premultiplied ARGB image is fully transparent. */
bool isTransparent (const juce::Image& image);

/** Copies the pixels of one image into another of its format and size. */
void copyPixels (juce::Image& destination, const juce::Image& source);

/** Whether two images of one format and size hold the very same pixels. */
bool hasSamePixels (const juce::Image&, const juce::Image&);

/** As `image.multiplyAllAlphas (multiplier)`. */
void multiplyAlphas (juce::Image& image, float multiplier);

/** As `juce::Graphics (destination).drawImageAt (source, 0, 0)` at full opacity. The destination, ARGB or RGB, is as large as the
    source.
*/
void drawImageOver (juce::Image& destination, const juce::Image& source);

/** As `g.drawImageAt (source, position.x, position.y)`. Where the context is the software renderer, moved only by
    whole pixels, clipped to rectangles and drawing at full opacity, an ARGB source is laid straight onto the pixels that it draws into;
    otherwise the context draws it.
*/
void drawImageAt (juce::Graphics& g, const juce::Image& source, juce::Point<int> position = {});

/** As filling the source's area with an opaque `ground` and then drawImageAt(), in one pass along each row of the pixels. */
void drawImageOverGroundAt (juce::Graphics& g, const juce::Image& source, juce::Colour ground, juce::Point<int> position = {});

/** As `juce::Graphics (destination).drawImageTransformed (source, transform)` after `setOpacity (opacity)`, smoothed. */
void drawImageTransformedOver (juce::Image& destination, const juce::Image& source, const juce::AffineTransform& transform,
                               float opacity = 1.0f);

/** The instructions that the calls above run on. Every set gives the very same pixels; the widest that the processor has is used
    unless another is chosen.
*/
enum class PixelInstructions
{
    baseline, ///< What the whole build is compiled for: SSE2 on x86-64, plain C++ elsewhere.
    avx2      ///< 256-bit integer vectors and byte shuffles, on the x86-64 processors that have them.
};

/** Whether this build and this processor can run `instructions`. */
bool canRun (PixelInstructions instructions);

/** From now on runs the calls above on `instructions`, where canRun() says so, and returns whether it does. For comparing the sets:
    no other thread may be drawing meanwhile.
*/
bool runOn (PixelInstructions instructions);
} // namespace tessarel
