#pragma once

#include "tests/support/Input.h"
#include "ui/FrameClock.h"

/*  Counting the display's frames, so that a test waits for the frames that it needs however slowly a loaded machine shows them. */

namespace tessarel::test
{
/** Turns the message loop until the display has shown that many frames of the window that holds `shown`, which must be showing.
    Returns false when the time-out passes first.
*/
[[nodiscard]] bool waitForFrames (juce::Component& shown, int numFrames, int timeoutMs = 60'000);

/** A small window of its own that counts the display's frames: how many went by while others were watched, which may not tick. */
class FrameWitness
{
public:
    FrameWitness();

    /** Turns the message loop until that many more frames have gone by; false when the time-out passes first. */
    [[nodiscard]] bool waitFor (int numFrames, int timeoutMs = 60'000);

private:
    struct View final : juce::Component
    {
        View() { setSize (10, 10); }
    };

    View view;
    TestWindow window { view };
    int frames = 0;
    FrameClock clock;
};
} // namespace tessarel::test
