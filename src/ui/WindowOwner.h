#pragma once

/*  Tells the window manager that a window belongs to another: it then keeps the one above the other, and only above that,
    as a dialogue stays over its application. Only X11 has this here; elsewhere it does nothing. Message thread.
*/

namespace tessarel
{
/** `window` and `owner` are native window handles, as juce::ComponentPeer::getNativeHandle() gives them. Call it before the
    window is shown, which is when a window manager reads it. Returns false where it could not be told.
*/
bool setWindowOwner (void* window, void* owner);

/** Whether setWindowOwner() can work here at all. */
bool canSetWindowOwner();
} // namespace tessarel
