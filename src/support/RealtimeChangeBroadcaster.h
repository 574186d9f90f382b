#pragma once

#include "support/DeferredCall.h"

namespace tessarel
{
/** A change broadcaster that the audio thread may use too. */
class RealtimeChangeBroadcaster : public juce::ChangeBroadcaster
{
public:
    /** Any thread. The message follows within a display frame; sendChangeMessage() is prompter, but not for the audio thread. */
    void announceChange() noexcept { announcement.request(); }

private:
    DeferredCall announcement { [this] { sendChangeMessage(); } };
};
} // namespace tessarel
