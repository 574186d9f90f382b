#include "ui/FrameClock.h"

namespace tessarel
{
FrameClock::FrameClock (juce::Component& owner, double maxTicksPerSecond, std::function<bool()> tick, int)
    : view (owner), intervalSeconds (1.0 / maxTicksPerSecond), onTick (std::move (tick))
{
    view.addComponentListener (this);
    pacer->place (*this);
}

FrameClock::~FrameClock()
{
    pacer->remove (*this);
    view.removeComponentListener (this);
}

void FrameClock::componentParentHierarchyChanged (juce::Component&)
{
    pacer->place (*this);
}

void FrameClock::advanceTo (double seconds)
{
    // Each display has its own clock, so time can step back when the window moves to another. Most blanks end here, before the
    // clock is read: a window has a clock for each of its animated parts.
    if (std::abs (seconds - lastTickSeconds) < intervalSeconds)
        return;

    std::optional<FrameCue> cue;

    if (restsWhileNothingMoves && (cue = pacer->cueAt (seconds)) == restingAt)
        return;

    const auto nowMs = juce::Time::getMillisecondCounterHiRes();

    if (! pacer->mayTick (nowMs) || ! isOnScreen (view))
        return;

    lastTickSeconds = seconds;
    const auto asked = onTick();

    if (asked)
    {
        FrameCue::noteRepaint();
        pacer->ticked (nowMs);
    }

    restingAt = asked ? std::nullopt : cue;
}

bool isOnScreen (const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    return component.isVisible() && (parent != nullptr ? isOnScreen (*parent) : component.isOnDesktop());
}
} // namespace tessarel
