#pragma once

#include "support/Published.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** Breakpoints joined by straight or bent segments.

    An editor changes `nodes` while it holds `lock`, and then calls refreshCurve(). The audio thread reads only the copy that
    refreshCurve() publishes, so it never waits for the lock and never sees half an edit.
*/
class Curve final : public juce::ChangeBroadcaster
{
public:
    struct ControlNode
    {
        /** Shared, so that an editor's selection stays valid when a load replaces the nodes. */
        using Ptr = std::shared_ptr<ControlNode>;

        bool active = false; ///< Only stored: every node counts.
        float x = 0.0f, y = 0.0f;
        float curve_x = 0.5f, curve_y = 0.5f; ///< The bend handle in the next segment's unit square. Only its height shapes the curve.
        int curveType = 1;                    ///< 0 is straight and 1 bent; any other makes the segment 1.
    };

    /** A straight rise from 0 to 1. */
    Curve();

    juce::CriticalSection lock;
    std::vector<ControlNode::Ptr> nodes;

    /** These take the lock themselves. The last node cannot be removed. */
    ControlNode::Ptr addNode (const ControlNode&);
    bool removeNode (const ControlNode::Ptr&);

    /** Sorts and publishes the nodes, rebuilds the path and sends a change message. A curve left without nodes gets one back. */
    void refreshCurve (float from = 0.0f, float to = 1.0f);

    /** x runs across the refreshed range, and y is 1 - value. */
    juce::Path getPath() const;

    /** Any thread. 0..1. */
    float getValueAt (float x, bool updateReadPosition = false) noexcept;
    float getReadPosition() const noexcept { return readPosition; }

    void saveScene (juce::ValueTree node) const;
    void loadScene (const juce::ValueTree& node);

private:
    Published<std::vector<ControlNode>> published { { ControlNode() } };
    juce::Path path;
    std::atomic<float> readPosition { 0.0f };
};
} // namespace tessarel
