#include "ui/FrameWindow.h"

#include "ui/FrameClock.h"
#include "ui/FramePacer.h"

namespace tessarel
{
FrameWindow::FrameWindow (FramePacer& owner, juce::Component& top) : pacer (owner), topLevel (&top)
{
    topLevel->addComponentListener (this);
    blanks.emplace (topLevel, [this] (double seconds) { advanceTo (seconds); });
}

FrameWindow::~FrameWindow()
{
    blanks.reset();

    if (topLevel != nullptr)
        topLevel->removeComponentListener (this);
}

void FrameWindow::add (FrameClock& clock)
{
    entries.push_back ({ &clock, false, false });
}

void FrameWindow::remove (FrameClock& clock)
{
    const auto entry = std::ranges::find (entries, &clock, &Entry::clock);

    if (entry == entries.end())
        return;

    // Ticking clocks may come and go; the loop then finds a gap where one was.
    if (advancing)
        entry->clock = nullptr;
    else
        entries.erase (entry);
}

void FrameWindow::wake (FrameClock& clock) noexcept
{
    if (const auto entry = std::ranges::find (entries, &clock, &Entry::clock); entry != entries.end())
        entry->isHidden = entry->isResting = false;
}

bool FrameWindow::isEmpty() const noexcept
{
    return std::ranges::all_of (entries, [] (const Entry& entry) { return entry.clock == nullptr; });
}

void FrameWindow::advanceTo (double seconds)
{
    const auto cue = pacer.cueAt (seconds);
    const auto hasMoved = cue != lastCue;
    lastCue = cue;
    const auto block = FrameCue::numBlocksPlayed();
    const auto hasPlayed = block != lastBlock;
    lastBlock = block;
    advancing = true;

    // By index, as a tick can add clocks.
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto* const clock = entries[i].clock;

        if (clock == nullptr || entries[i].isHidden || (entries[i].isResting && ! hasMoved && ! (hasPlayed && clock->restsBetweenBlocks())))
            continue;

        clock->advanceTo (seconds);

        if (i < entries.size() && entries[i].clock == clock)
        {
            entries[i].isResting = clock->restsAt (cue);
            entries[i].isHidden = clock->isHidden();
        }
    }

    advancing = false;
    std::erase_if (entries, [] (const Entry& entry) { return entry.clock == nullptr; });
}

void FrameWindow::componentBeingDeleted (juce::Component&)
{
    for (auto& entry : entries)
        if (auto* const clock = std::exchange (entry.clock, nullptr))
            pacer.forget (*clock);

    blanks.reset();
    std::exchange (topLevel, nullptr)->removeComponentListener (this);
    pacer.dropEmptyWindows();
}
} // namespace tessarel
