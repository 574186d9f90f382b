#pragma once

#include "ui/FrameCue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tessarel
{
class FrameClock;
class FramePacer;

/** The clocks of the views in one window. The display's blanks reach the window once, and it advances its clocks in turn, passing
    over the clocks that rest until something moves without touching them: a window of many knobs at rest would otherwise be
    called for each knob at every blank, and each call would fetch its own corner of memory.

    Message thread. FramePacer keeps one for each component on the desktop that has clocks in it. A clock's tick must not delete
    its own clock or the window that holds it.
*/
class FrameWindow final : private juce::ComponentListener
{
public:
    FrameWindow (FramePacer&, juce::Component& topLevel);
    ~FrameWindow() override;

    /** Null once the component has been deleted. */
    juce::Component* getTopLevel() const noexcept { return topLevel; }

    void add (FrameClock&);
    void remove (FrameClock&);

    /** The clock's view may have come into view: it ticks at the next blank. */
    void wake (FrameClock&) noexcept;
    bool isEmpty() const noexcept;
    bool isAdvancing() const noexcept { return advancing; }

    /** What each of the display's blanks does. */
    void advanceTo (double seconds);

private:
    void componentBeingDeleted (juce::Component&) override;

    struct Entry
    {
        FrameClock* clock; ///< Null for one that left while the window was advancing.
        bool isResting;    ///< Rests on the window's last cue.
        bool isHidden;     ///< Rests until woken.
    };

    FramePacer& pacer;
    juce::Component* topLevel;
    std::vector<Entry> entries;
    std::optional<FrameCue> lastCue;
    std::uint64_t lastBlock = 0; ///< The count of all blocks at the last blank.
    bool advancing = false;
    std::optional<juce::VBlankAttachment> blanks;

    JUCE_DECLARE_NON_COPYABLE (FrameWindow)
};
} // namespace tessarel
