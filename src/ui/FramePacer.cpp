#include "ui/FramePacer.h"

#include "ui/FrameClock.h"

namespace tessarel
{
namespace
{
// Messages queued before a frame's end count in it; a long job among them is no reason for the animation to stand still.
constexpr double longestRestMs = 250.0;
} // namespace

FramePacer::FramePacer()
{
    juce::Desktop::getInstance().addGlobalMouseListener (&mouseEvents);
}

FramePacer::~FramePacer()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (&mouseEvents);
    cancelPendingUpdate();
}

void FramePacer::place (FrameClock& clock)
{
    auto* const top = clock.view.getTopLevelComponent();
    FrameWindow* window = nullptr;

    if (top->isOnDesktop())
    {
        const auto found = std::ranges::find (windows, top, &FrameWindow::getTopLevel);
        window = found != windows.end() ? found->get() : windows.emplace_back (std::make_unique<FrameWindow> (*this, *top)).get();
    }

    if (window == clock.window)
        return;

    if (clock.window != nullptr)
        clock.window->remove (clock);

    clock.window = window;

    if (window != nullptr)
        window->add (clock);

    dropEmptyWindows();
}

void FramePacer::remove (FrameClock& clock)
{
    if (auto* const window = std::exchange (clock.window, nullptr))
        window->remove (clock);

    dropEmptyWindows();
}

void FramePacer::forget (FrameClock& clock) noexcept
{
    clock.window = nullptr;
}

void FramePacer::dropEmptyWindows()
{
    // A window that is advancing its clocks goes at a later call, as its blank ends first.
    std::erase_if (windows, [] (const auto& window) { return window->isEmpty() && ! window->isAdvancing(); });
}

void FramePacer::ticked (double nowMs)
{
    if (frameStartMs.has_value())
        return;

    frameStartMs = nowMs;

    // Queued behind the blank being handled, so it arrives once that blank's painting is done.
    triggerAsyncUpdate();
}

void FramePacer::frameEnded (double nowMs)
{
    if (! frameStartMs.has_value())
        return;

    const auto frameMs = nowMs - *std::exchange (frameStartMs, std::nullopt);
    restUntilMs = nowMs + std::min (frameMs, longestRestMs);
}

void FramePacer::handleAsyncUpdate()
{
    frameEnded (juce::Time::getMillisecondCounterHiRes());
}
} // namespace tessarel
