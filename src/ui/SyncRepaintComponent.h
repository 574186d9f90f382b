#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/EdgeFadeFilter.h"
#include "ui/FrameClock.h"

namespace tessarel
{
class MySharedData;

/** The base of animated displays: it repaints with the display, at most 40 times a second, while it is enabled and on screen,
    and only in the frames in which it has something new to show. Message thread.
*/
class SyncRepaintComponent : public ColorShiftingComponent
{
public:
    static constexpr double framesPerSecond = 40.0;

    SyncRepaintComponent();
    ~SyncRepaintComponent() override;

    /** Softens the edges. Enabling it makes the component non-opaque for good. */
    void setEdgeFadeEnabled (bool);

    /** What a vertical blank at that time does. */
    void vb_update (double seconds) { clock.advanceTo (seconds); }

    /** For a view whose hasNewFrame() changes only with what FrameCue marks (FrameClock::restWhileNothingMoves()), or also with
        every block played (FrameClock::restBetweenBlocks()).
    */
    void restWhileNothingMoves() noexcept { clock.restWhileNothingMoves(); }
    void restBetweenBlocks() noexcept { clock.restBetweenBlocks(); }

protected:
    /** Asked at each frame: whether a paint now would show anything that the last paint did not. Only then does the frame repaint
        the view; a paint asked for otherwise draws as always. A view that cannot tell says yes, and is repainted at every frame.
    */
    virtual bool hasNewFrame() { return true; }

    /** Asks for the paint of a frame that hasNewFrame() said is new: by default of the whole view. A view that knows which part of
        its picture the frame changes may ask for that part alone.
    */
    virtual void repaintNewFrame() { repaint(); }

private:
    EdgeFadeFilter edgeFade;
    FrameClock clock;
};

/** The same repainting, as a second base or a member of a component that has another base. This one also obeys the
    administrator's "No Graph Painting". `hasNewFrame` is asked as SyncRepaintComponent asks its own; it changes only with what
    FrameCue marks.
*/
class SyncRepaintProxy
{
public:
    SyncRepaintProxy (juce::Component* target, std::function<bool()> hasNewFrame);
    ~SyncRepaintProxy();

    void vb_update (double seconds) { clock.advanceTo (seconds); }

private:
    juce::SharedResourcePointer<MySharedData> switches;
    FrameClock clock;
};
} // namespace tessarel
