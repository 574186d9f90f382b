#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A smooth picture that covers a component, such as a glare or a shaded ground, drawn again only when it goes stale.

    It is kept at the resolution of the context that shows it, so that a view drawn at another scale copies it instead of resampling
    it. Message thread.
*/
class CachedLayer
{
public:
    using Render = std::function<void (juce::Graphics&)>;

    /** `render` paints the area in the component's own coordinates, into a cleared picture. */
    void paint (juce::Graphics&, juce::Rectangle<int> area, bool isStale, juce::Image::PixelFormat, const Render& render);

    /** As paint(), for a picture each of whose rows is of one colour, such as a vertical gradient's: `render` paints one column,
        which is copied along the rows.
    */
    void paintRows (juce::Graphics&, juce::Rectangle<int> area, bool isStale, juce::Image::PixelFormat, const Render& render);

    /** The picture for an area shown at `scale` physical pixels to a unit, drawn again first if need be. */
    const juce::Image& getPicture (juce::Rectangle<int> area, float scale, bool isStale, juce::Image::PixelFormat, const Render&);

private:
    void renderAt (juce::Rectangle<int> pixels, juce::Rectangle<int> area, juce::Image::PixelFormat, const Render&);
    static juce::AffineTransform getPixelsToArea (juce::Rectangle<int> pixels, juce::Rectangle<int> area);

    void renderRowsAt (juce::Rectangle<int> pixels, juce::Rectangle<int> area, juce::Image::PixelFormat, const Render&);

    juce::Image image, column;
    juce::Rectangle<int> drawnArea;
};
} // namespace tessarel
