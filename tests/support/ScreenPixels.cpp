#include "tests/support/ScreenPixels.h"

#include <X11/Xatom.h>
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

std::vector<Atom> readAtoms (Display* display, ::Window window, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long numItems = 0, bytesLeft = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;

    if (XGetWindowProperty (display, window, XInternAtom (display, property, False), 0, 64, False, XA_ATOM, &type, &format, &numItems,
                            &bytesLeft, &data)
            == Success
        && data != nullptr)
    {
        atoms.assign ((Atom*) data, (Atom*) data + numItems);
    }

    if (data != nullptr)
        XFree (data);

    return atoms;
}

juce::String nameOfAtom (Display* display, Atom atom)
{
    auto* name = XGetAtomName (display, atom);
    const auto text = juce::String (name);
    XFree (name);
    return text;
}

/** The window just below the root that holds this one, and the root's children from the bottom up. */
std::pair<::Window, std::vector<::Window>> placeOnRoot (Display* display, ::Window window)
{
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
            return {};

        if (children != nullptr)
            XFree (children);

        if (parent == root)
        {
            XQueryTree (display, root, &root, &parent, &children, &numChildren);
            std::vector<::Window> stacking (children, children + numChildren);
            XFree (children);
            return { window, stacking };
        }

        window = parent;
    }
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

WindowManagerHints readWindowManagerHints (juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto display = openDisplay();

    if (peer == nullptr || display == nullptr)
        return {};

    const auto handle = handleOf (*peer);
    WindowManagerHints hints;

    if (::Window owner = 0; XGetTransientForHint (display.get(), handle, &owner) != 0)
        hints.transientFor = owner;

    XWindowAttributes attributes {};
    XGetWindowAttributes (display.get(), handle, &attributes);
    hints.bypassesWindowManager = attributes.override_redirect != 0;

    for (const auto atom : readAtoms (display.get(), handle, "_NET_WM_STATE"))
        hints.asksToStayAbove |= nameOfAtom (display.get(), atom) == "_NET_WM_STATE_ABOVE";

    if (const auto types = readAtoms (display.get(), handle, "_NET_WM_WINDOW_TYPE"); ! types.empty())
        hints.type = nameOfAtom (display.get(), types.front());

    return hints;
}

bool isStackedAbove (std::uintptr_t upper, std::uintptr_t lower)
{
    const auto display = openDisplay();

    if (display == nullptr)
        return false;

    const auto [upperOnRoot, stacking] = placeOnRoot (display.get(), (::Window) upper);
    const auto lowerOnRoot = placeOnRoot (display.get(), (::Window) lower).first;
    const auto positionOf = [&] (::Window window) { return std::ranges::find (stacking, window) - stacking.begin(); };
    return upperOnRoot != 0 && lowerOnRoot != 0 && positionOf (upperOnRoot) > positionOf (lowerOnRoot);
}
} // namespace tessarel::test
