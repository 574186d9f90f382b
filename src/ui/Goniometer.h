#pragma once

#include "support/LockFreeQueue.h"
#include "ui/XY_Graph.h"

namespace tessarel
{
/** The stereo phase scope: the first stream across, the second down, over the fading echo of earlier frames.

    The audio thread fills the two queues; everything here runs on the message thread.
*/
class Goniometer : public XY_Graph
{
public:
    Goniometer (LockFreeQueue::Ptr first, LockFreeQueue::Ptr second);

    void refreshGraph() override;
    bool hasNewPicture() override;

    void mouseDown (const juce::MouseEvent& event) override { beginDrag (event.getPosition()); }
    void mouseDrag (const juce::MouseEvent& event) override { dragTo (event.getPosition()); }
    void mouseUp (const juce::MouseEvent&) override { endDrag(); }
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void wander();
    juce::Path plotSamples (juce::Image&, size_t count);
    juce::ColourGradient traceGradient (juce::Point<float> centre) const;

    LockFreeQueue::Ptr firstQueue, secondQueue;
    std::vector<float> xs = std::vector<float> (200), ys = xs;
    juce::Random random;

    float energy = 0.0f;   ///< The loudness of the points, slowly averaged: 0..1.
    float scale = 1.05f;   ///< How the previous frame is zoomed,
    float rotation = 0.0f; ///< turned (in quarter turns)
    float decay = 0.75f;   ///< and faded.
};
} // namespace tessarel
