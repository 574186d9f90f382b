#pragma once

#include "support/LockFreeQueue.h"
#include "ui/WaveformComboBox.h"
#include "ui/XY_Graph.h"

namespace tessarel
{
/** The picture of a WaveGenerator, with a picker of its wave type in the corner. The linked Y parameter scales the wave.

    It shows the wave around the generator's present phase or, given a display queue, what the audio thread has put there.
    Message thread.
*/
class WaveGeneratorGraph final : public XY_Graph,
                                 private juce::ChangeListener
{
public:
    explicit WaveGeneratorGraph (std::shared_ptr<WaveGenerator>);
    ~WaveGeneratorGraph() override;

    void setWaveGenerator (std::shared_ptr<WaveGenerator>);

    /** Brings the picker in line with the generator. */
    void refreshUI();

    void refreshGraph() override;
    bool hasNewPicture() override;
    void resized() override;

    WaveformComboBox waveSelector { "wave" }; ///< Fades in under the mouse.
    LockFreeQueue::Ptr displayQueue;          ///< The graph must be its only reader.

private:
    /** Apart from the graph, which must not take a press on the picker for one of its own. */
    struct Hover final : juce::MouseListener
    {
        explicit Hover (WaveGeneratorGraph& owner) : graph (owner) {}

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;

        WaveGeneratorGraph& graph;
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void readSamples();
    void sampleGenerator (std::vector<float>& columns) const;
    juce::Path traceSamples() const;
    const juce::Image& getGround (juce::Rectangle<int> imageBounds, const juce::AffineTransform& toImage);

    std::shared_ptr<WaveGenerator> generator;
    std::vector<float> samples; ///< A ring of one value for each pixel column.
    size_t oldest = 0;
    std::vector<float> nextSamples; ///< What readSamples() would read now, for a generator without a queue.
    FrameFigures figures;

    /** The shaded ground under the wave, as drawn into a cleared picture, and what it was drawn for. Filling it afresh cost a third
        of each frame.
    */
    juce::Image ground;
    FrameFigures groundDrawnFor;

    juce::ComponentAnimator animator;
    Hover hover { *this };
};
} // namespace tessarel
