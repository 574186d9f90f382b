#include "tools/rig/VirtualDisplay.h"

#include <X11/Xlib.h>

void tessarel::tolerateMissingWindowManager()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
