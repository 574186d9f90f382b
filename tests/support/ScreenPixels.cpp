#include "tests/support/ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tessarel::test
{
namespace
{
using DisplayHandle = std::unique_ptr<Display, decltype (&XCloseDisplay)>;

DisplayHandle openDisplay()
{
    return { XOpenDisplay (nullptr), &XCloseDisplay };
}

::Window handleOf (juce::ComponentPeer& peer)
{
    return (::Window) reinterpret_cast<std::uintptr_t> (peer.getNativeHandle());
}
} // namespace

juce::String nameOnScreen (juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto display = openDisplay();
    XTextProperty name {};

    if (peer == nullptr || display == nullptr || XGetWMName (display.get(), handleOf (*peer), &name) == 0)
        return {};

    char** lines = nullptr;
    int numLines = 0;
    juce::String text;

    if (Xutf8TextPropertyToTextList (display.get(), &name, &lines, &numLines) >= Success && numLines > 0)
        text = juce::String::fromUTF8 (lines[0]);

    if (lines != nullptr)
        XFreeStringList (lines);

    XFree (name.value);
    return text;
}

juce::Image grabFromScreen (juce::Component& window)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return {};

    const auto display = openDisplay();

    if (display == nullptr)
        return {};

    const auto handle = handleOf (*peer);
    XWindowAttributes attributes {};

    if (XGetWindowAttributes (display.get(), handle, &attributes) == 0)
        return {};

    XSync (display.get(), False);
    const auto destroy = [] (XImage* image) { XDestroyImage (image); };
    const std::unique_ptr<XImage, decltype (destroy)> shown (
        XGetImage (display.get(), handle, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap), destroy);

    if (shown == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (shown.get(), x, y);
            // The display of the tests is 24-bit true colour.
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (pixel >> 16), (juce::uint8) (pixel >> 8), (juce::uint8) pixel));
        }

    return image;
}
} // namespace tessarel::test
