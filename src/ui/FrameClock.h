#pragma once

#include "ui/FrameCue.h"
#include "ui/FramePacer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
class FrameWindow;

/** A timer for a view: it ticks in step with the display, at most so often, and never while the view is hidden. After a frame
    it rests for as long as FramePacer says. The blanks come through the FrameWindow of the view's window. Message thread.
*/
class FrameClock final : private juce::ComponentListener
{
public:
    /** `onTick` may return whether it asked for a paint; one that returns nothing is taken to have asked. Only a tick that asked
        opens a frame of the FramePacer, so that a window whose views all stand still posts nothing at its blanks.
    */
    template <typename Tick>
    FrameClock (juce::Component& view, double maxTicksPerSecond, Tick onTick)
        : FrameClock (view, maxTicksPerSecond, reportingPaints (std::move (onTick)), 0)
    {}

    /** For a view that changes only with what FrameCue marks: once a tick has found nothing new, the clock skips its ticks until the
        mark moves, so that such a view at rest costs nothing.
    */
    void restWhileNothingMoves() noexcept { restsWhileNothingMoves = true; }

    /** For a view that also moves with every block that a processor plays, silent ones too, which the mark leaves out, as an LFO's
        phase or a sequence's play position does: it rests only while neither the mark nor the count of all blocks moves. So it
        still costs nothing while no audio comes at all, and ticks again at the next block.
    */
    void restBetweenBlocks() noexcept { restsWhileNothingMoves = movesWithEveryBlock = true; }
    bool restsBetweenBlocks() const noexcept { return movesWithEveryBlock; }

    ~FrameClock() override;

    /** What each vertical blank does. */
    void advanceTo (double seconds);

    /** Whether the clock skips its ticks while the mark stays as it is. */
    bool restsAt (const FrameCue& cue) const noexcept
    {
        return restsWhileNothingMoves && restingAt == cue && restingAtBlock == blocksThatMoveIt();
    }

    /** Whether the last blank found the view hidden. It stays so, and its ticks are skipped, until the view or one that holds it
        is shown or moves to another parent.
    */
    bool isHidden() const noexcept { return hidden; }

private:
    friend class FramePacer;

    FrameClock (juce::Component& view, double maxTicksPerSecond, std::function<bool()> onTick, int);

    // The view or one that holds it has moved to another parent or onto the desktop, or away.
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    /** Listens to the view's parents, whose visibility is the view's too. */
    void watchParents();
    void stopWatchingParents() noexcept;
    void mayHaveComeIntoView() noexcept;

    std::uint64_t blocksThatMoveIt() const noexcept { return movesWithEveryBlock ? FrameCue::numBlocksPlayed() : 0; }

    template <typename Tick>
    static std::function<bool()> reportingPaints (Tick tick)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Tick&>>)
            return [tick = std::move (tick)]() mutable
            {
                tick();
                return true;
            };
        else
            return tick;
    }

    juce::Component& view;
    const double intervalSeconds;
    const std::function<bool()> onTick;
    double lastTickSeconds = 0.0;
    bool restsWhileNothingMoves = false, movesWithEveryBlock = false;
    std::optional<FrameCue> restingAt; ///< The mark when a tick last found nothing new.
    std::uint64_t restingAtBlock = 0;  ///< And the count of all blocks then, for a view that moves with them.
    bool hidden = false;
    std::vector<juce::Component*> parents; ///< Listened to; each leaves as it is deleted.
    const juce::SharedResourcePointer<FramePacer> pacer;
    FrameWindow* window = nullptr; ///< FramePacer's to set.

    JUCE_DECLARE_NON_COPYABLE (FrameClock)
};

/** Whether the component and all its parents are visible and in a window. Unlike isShowing() this does not ask the window system. */
bool isOnScreen (const juce::Component&);
} // namespace tessarel
