#include "ui/FramePacer.h"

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
