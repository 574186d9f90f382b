#pragma once

#include "ui/FramePacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A timer for a view: it ticks in step with the display, at most so often, and never while the view is hidden. After a frame
    it rests for as long as FramePacer says. Message thread.
*/
class FrameClock
{
public:
    FrameClock (juce::Component& view, double maxTicksPerSecond, std::function<void()> onTick);

    /** What each vertical blank does. */
    void advanceTo (double seconds);

private:
    juce::Component& view;
    const double intervalSeconds;
    const std::function<void()> onTick;
    double lastTickSeconds = 0.0;
    const juce::SharedResourcePointer<FramePacer> pacer;
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (FrameClock)
};

/** Whether the component and all its parents are visible and in a window. Unlike isShowing() this does not ask the window system. */
bool isOnScreen (const juce::Component&);
} // namespace tessarel
