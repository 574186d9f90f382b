#pragma once

#include "editors/LevelTrail.h"
#include "effects/KurvalisAP.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** Where Kurvalis's curves are drawn: one bank's nodes, input across and output up, that the pointer adds, moves, bends and deletes.

    Each change of the curve is sampled into that bank's response table, which is what the effect plays; opening the graph samples
    both banks so. Over the curve run the live levels, as a fading trail of dots with a strip at either edge, and while morphing the
    other bank's curve and the blend of the two. The graph is the only reader of the effect's curve queues, and the effect outlives
    it. Message thread.
*/
class CurveGraph final : public SyncRepaintComponent,
                         public juce::KeyListener,
                         private juce::ChangeListener
{
public:
    using ControlNode = KurvalisAP::ControlNode;

    explicit CurveGraph (KurvalisAP*);
    ~CurveGraph() override;

    /** 0 for bank A and 1 for B; -1 until the first sizing. The bank edited before becomes the ghost. */
    void setSelectedBank (int bank);
    int getSelectedBank() const noexcept { return selectedBank; }
    KurvalisAP& getProcessor() const noexcept { return processor; }

    /** Draws the edited bank's curve anew and samples it into its response table. */
    void refreshCurve();

    juce::Point<float> getNodePosition (const ControlNode&) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** Delete and Backspace remove the selected node. Every key is used up, so none reaches the host while the graph has the focus. */
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    /** Only compared, never followed: the node may have gone. */
    const ControlNode* selectedNode = nullptr;

private:
    using Nodes = juce::OwnedArray<ControlNode, juce::CriticalSection>;
    static constexpr size_t ringSize = 512;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshCurve(); }
    bool hasNewFrame() override;

    Nodes& getBank() const { return processor.nodeBanks[size_t (selectedBank)]; }
    std::vector<juce::Point<float>> getNodePositions (const Nodes&) const;
    float getCurveY (const Nodes&, std::span<const juce::Point<float>> positions, float x) const;
    float get_dB_for_X (float x) const;
    float get_dB_for_Y (float y) const;
    const ControlNode* findNodeAt (juce::Point<float>) const;
    void moveNode (ControlNode&, juce::Point<float>) const;
    void bendSegmentsAt (float pressX, juce::Point<float> handle);
    void removeNode (const ControlNode*);
    void addNode (juce::Point<float>);

    void paintGround (juce::Graphics&);
    void paintTrail (juce::Graphics&);
    bool readLevels();
    void paintNewLevels (juce::Graphics&);
    void paintMorphPath (juce::Graphics&);
    void paintNodes (juce::Graphics&) const;
    bool showsHandle (juce::Point<float> node, juce::Point<float> next) const;
    void paintInfo (juce::Graphics&) const;

    KurvalisAP& processor;
    int selectedBank = -1;
    juce::Point<float> mouseDownPos;

    juce::Path curvePath, otherBankPath, morphPath;

    LevelTrail trail;
    std::array<float, ringSize> inLevels {}, outLevels {};
    int writeIndex = 0, numUnpainted = 0; ///< The pairs from `writeIndex` on have been read, and not yet drawn.
    LevelHistogram inHistogram, outHistogram;
    CachedShine shine;
    CachedLayer groundLayer;
    juce::Colour groundColour, shadeColour;

    // What the last frame drew. Once the trail has faded to a picture that the next frame leaves as it is, only new levels move it.
    FrameFigures figures;
    juce::Path drawnCurve, drawnOtherBank;
    bool isTrailSettled = false;
};
} // namespace tessarel
