#include "ui/FrameCue.h"

#include "core/ProcessingFrame.h"
#include "params/SettingChanges.h"

namespace tessarel
{
std::uint64_t FrameCue::numBlocksPlayed() noexcept
{
    return ProcessingFrame::getNumBlocksAnywhere();
}

FrameCue FrameCue::now (std::uint64_t numMouseEvents)
{
    FrameCue cue;
    cue.settings = SettingChanges::get();
    cue.modulationMoves = ModulationMoves::get();
    cue.blocks = ProcessingFrame::getNumAudibleBlocksAnywhere();
    cue.viewRepaints = repaints;
    cue.viewThreadPictures = threadPictures.load (std::memory_order_acquire);

    // Counted as they come: reading the pointer's place would cost a round trip to the window system.
    cue.mouseEvents = numMouseEvents;
    cue.mouseFlags = juce::ModifierKeys::currentModifiers.getRawFlags();

    cue.numWindows = juce::ComponentPeer::getNumPeers();

    for (int i = 0; i < cue.numWindows; ++i)
    {
        const auto place = juce::ComponentPeer::getPeer (i)->getBounds();
        cue.windowPlaces = cue.windowPlaces * 31 + ((juce::int64) place.getX() << 32) + (juce::int64) place.getY() * 7919 + place.getWidth()
                           + place.getHeight() * 131;
    }

    return cue;
}
} // namespace tessarel
