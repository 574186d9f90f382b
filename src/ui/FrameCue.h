#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace tessarel
{
/** A mark of everything outside a view that a view at rest could come to show differently: the settings of every processor and the
    moves that modulation makes of them, the audible blocks that any processor has played, the mouse, the windows' places on the
    screen, every frame in which some view asked for a paint, and every picture that a view's own thread has finished. A view that
    found nothing new with the mark as it is now has nothing new while the mark stays so, unless it also moves by itself (with time,
    or from a thread that does not say so).

    Message thread.
*/
class FrameCue
{
public:
    bool operator== (const FrameCue&) const = default;

    /** The mark now, given how many mouse events the windows have had. */
    static FrameCue now (std::uint64_t numMouseEvents);

    /** Any thread: every block that any processor has played, silent ones too. The mark leaves these out; only the views that move
        with every block look at them (FrameClock::restBetweenBlocks()).
    */
    static std::uint64_t numBlocksPlayed() noexcept;

    /** A view asked for a paint: what it shows may be what others draw from too. */
    static void noteRepaint() noexcept { ++repaints; }

    /** Any thread: a view's thread has a new picture for its next paint. */
    static void noteThreadPicture() noexcept { threadPictures.fetch_add (1, std::memory_order_release); }

private:
    std::uint32_t settings = 0, modulationMoves = 0;
    std::uint64_t blocks = 0, viewRepaints = 0, viewThreadPictures = 0;
    std::uint64_t mouseEvents = 0;
    int mouseFlags = 0;
    int numWindows = 0;
    juce::int64 windowPlaces = 0;

    static inline std::uint64_t repaints = 0;
    static inline std::atomic<std::uint64_t> threadPictures { 0 };
};
} // namespace tessarel
