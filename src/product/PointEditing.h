#pragma once

#include <juce_events/juce_events.h>

namespace tessarel
{
/** Whether the pad shows its points to be laid out, in place of being played, and which point is selected.
    All editors of the process share this, and it outlives them. Message thread.
*/
inline bool editMode = false;
inline int editingCPIndex = 0;

/** Announces a change of either. Hold a juce::SharedResourcePointer to it. */
struct PointEditingChanges final : juce::ChangeBroadcaster
{
    void select (int pointIndex)
    {
        editingCPIndex = pointIndex;
        sendChangeMessage();
    }
};
} // namespace tessarel
