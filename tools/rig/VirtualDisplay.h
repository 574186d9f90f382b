#pragma once

namespace tessarel
{
/** On a display without a window manager some of the atoms that JUCE sets on a window do not exist, and Xlib would exit. */
void tolerateMissingWindowManager();
} // namespace tessarel
