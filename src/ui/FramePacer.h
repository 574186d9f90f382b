#pragma once

#include "ui/FrameCue.h"
#include "ui/FrameWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tessarel
{
/** Keeps the animated displays to at most half of the message thread: after each frame, every FrameClock waits as long as
    that frame took, but no more than a quarter of a second, before it ticks again.

    A frame runs from the first tick until the message thread turns to the messages posted after it, so it takes in the
    painting of every window. Without the rest, frames longer than the display's interval leave a blank due whenever one
    ends; once a frame has run so long that the timer posted again behind it, the message queue never empties, and mouse,
    keys and a host's own run loop wait for good.

    It also keeps the clocks' windows: each clock is in the FrameWindow of the component on the desktop that holds its view.

    Message thread. The clocks share one, as they share the thread.
*/
class FramePacer final : private juce::AsyncUpdater
{
public:
    FramePacer();
    ~FramePacer() override;

    /** Whether a clock may tick at that time, in milliseconds. Ticks inside an open frame are part of it. */
    bool mayTick (double nowMs) const noexcept { return nowMs >= restUntilMs; }

    /** A clock ticked: opens a frame unless one is open. It closes when the message thread comes to a message posted now. */
    void ticked (double nowMs);

    /** Closes the open frame, if any, and starts the rest. */
    void frameEnded (double nowMs);

    /** FrameCue::now(), read once for all the clocks that a blank at that time, in seconds, ticks. */
    const FrameCue& cueAt (double blankSeconds)
    {
        if (! juce::exactlyEqual (blankSeconds, cueSeconds))
        {
            cue = FrameCue::now (mouseEvents.count);
            cueSeconds = blankSeconds;
        }

        return cue;
    }

    /** Puts the clock into the window that its view is in now, or into none while the view is in no component on the desktop. */
    void place (FrameClock&);

    /** Takes the clock out of its window, as it goes. */
    void remove (FrameClock&);

    /** The clock's window has gone: it is in none until it is placed again. */
    void forget (FrameClock&) noexcept;

    void dropEmptyWindows();

private:
    void handleAsyncUpdate() override;

    /** Counts every mouse event that reaches any component. */
    struct MouseEvents final : juce::MouseListener
    {
        void mouseMove (const juce::MouseEvent&) override { ++count; }
        void mouseEnter (const juce::MouseEvent&) override { ++count; }
        void mouseExit (const juce::MouseEvent&) override { ++count; }
        void mouseDown (const juce::MouseEvent&) override { ++count; }
        void mouseDrag (const juce::MouseEvent&) override { ++count; }
        void mouseUp (const juce::MouseEvent&) override { ++count; }
        void mouseDoubleClick (const juce::MouseEvent&) override { ++count; }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++count; }
        void mouseMagnify (const juce::MouseEvent&, float) override { ++count; }

        std::uint64_t count = 0;
    } mouseEvents;

    std::vector<std::unique_ptr<FrameWindow>> windows;
    std::optional<double> frameStartMs;
    double restUntilMs = 0.0;
    FrameCue cue;
    double cueSeconds = -1.0;

    JUCE_DECLARE_NON_COPYABLE (FramePacer)
};
} // namespace tessarel
