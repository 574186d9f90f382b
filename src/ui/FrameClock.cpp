#include "ui/FrameClock.h"

namespace tessarel
{
FrameClock::FrameClock (juce::Component& owner, double maxTicksPerSecond, std::function<bool()> tick, int)
    : view (owner), intervalSeconds (1.0 / maxTicksPerSecond), onTick (std::move (tick))
{
    view.addComponentListener (this);
    watchParents();
    pacer->place (*this);
}

FrameClock::~FrameClock()
{
    pacer->remove (*this);
    stopWatchingParents();
    view.removeComponentListener (this);
}

void FrameClock::componentParentHierarchyChanged (juce::Component&)
{
    watchParents();
    mayHaveComeIntoView();
    pacer->place (*this);
}

void FrameClock::componentVisibilityChanged (juce::Component&)
{
    mayHaveComeIntoView();
}

void FrameClock::mayHaveComeIntoView() noexcept
{
    if (std::exchange (hidden, false) && window != nullptr)
        window->wake (*this);
}

void FrameClock::componentBeingDeleted (juce::Component& component)
{
    // The view itself goes after its clock.
    std::erase (parents, &component);
}

void FrameClock::watchParents()
{
    stopWatchingParents();

    for (auto* parent = view.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
    {
        parent->addComponentListener (this);
        parents.push_back (parent);
    }
}

void FrameClock::stopWatchingParents() noexcept
{
    for (auto* parent : parents)
        parent->removeComponentListener (this);

    parents.clear();
}

void FrameClock::advanceTo (double seconds)
{
    // Each display has its own clock, so time can step back when the window moves to another. Most blanks end here, before the
    // clock is read: a window has a clock for each of its animated parts.
    if (std::abs (seconds - lastTickSeconds) < intervalSeconds)
        return;

    std::optional<FrameCue> cue;
    const auto block = blocksThatMoveIt();

    if (restsWhileNothingMoves && (cue = pacer->cueAt (seconds)) == restingAt && block == restingAtBlock)
        return;

    const auto nowMs = juce::Time::getMillisecondCounterHiRes();

    if (! pacer->mayTick (nowMs))
        return;

    if (! isOnScreen (view))
    {
        hidden = true;
        return;
    }

    lastTickSeconds = seconds;
    const auto asked = onTick();

    if (asked)
    {
        FrameCue::noteRepaint();
        pacer->ticked (nowMs);
    }

    restingAt = asked ? std::nullopt : cue;
    restingAtBlock = block;
}

bool isOnScreen (const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    return component.isVisible() && (parent != nullptr ? isOnScreen (*parent) : component.isOnDesktop());
}
} // namespace tessarel
