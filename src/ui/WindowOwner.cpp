#include "ui/WindowOwner.h"

#if defined(__linux__)

// Xlib's macros (None, Bool, Status...) would clash with JUCE's names, so this file includes nothing of JUCE.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <mutex>

namespace tessarel
{
namespace
{
/** A connection of our own, on the display that the windows are on. Window ids are the same on every connection. */
Display* connection()
{
    static Display* display = nullptr;
    static std::once_flag opened;
    std::call_once (opened, [] { display = XOpenDisplay (nullptr); });
    return display;
}

bool hasProperty (Display* display, Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long numItems = 0, bytesLeft = 0;
    unsigned char* data = nullptr;

    const auto found =
        XGetWindowProperty (display, window, property, 0, 0, False, AnyPropertyType, &type, &format, &numItems, &bytesLeft, &data)
            == Success
        && type != 0;

    if (data != nullptr)
        XFree (data);

    return found;
}

/** The application window that holds `window`: the one that the window manager manages (it has set WM_STATE on it), or
    without a window manager the one just below the root. An editor inside a host's window is a child of that.
*/
Window applicationWindowOf (Display* display, Window window)
{
    const auto managed = XInternAtom (display, "WM_STATE", False);

    for (auto current = window;;)
    {
        if (hasProperty (display, current, managed))
            return current;

        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
            return window;

        if (children != nullptr)
            XFree (children);

        if (parent == 0 || parent == root)
            return current;

        current = parent;
    }
}
} // namespace

bool canSetWindowOwner()
{
    return connection() != nullptr;
}

bool setWindowOwner (void* window, void* owner)
{
    auto* display = connection();

    if (display == nullptr || window == nullptr || owner == nullptr)
        return false;

    const auto ownWindow = (Window) window;
    XSetTransientForHint (display, ownWindow, applicationWindowOf (display, (Window) owner));

    // A dialogue, which a window manager keeps with its owner; not a pop-up that stays above everything.
    auto dialog = XInternAtom (display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty (display, ownWindow, XInternAtom (display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                     (unsigned char*) &dialog, 1);

    // Done before the caller's own connection shows the window.
    XSync (display, False);
    return true;
}
} // namespace tessarel

#else

namespace tessarel
{
bool canSetWindowOwner()
{
    return false;
}

bool setWindowOwner (void*, void*)
{
    return false;
}
} // namespace tessarel

#endif
