#pragma once

#include "mods/Curve.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** Edits a Curve, which must outlive it. Message thread.

    Double-click to add or delete a node. Drag a node to move the selection, a segment to bend it, or the ground to select.
    The selection can be copied, pasted at the last press, and deleted from the keyboard.
*/
class CurveEditor final : public SyncRepaintComponent
{
public:
    explicit CurveEditor (Curve*);

    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    using Node = Curve::ControlNode;

    bool hasNewFrame() override;
    using Point = juce::Point<float>;

    struct Selected
    {
        Node::Ptr node;
        Point dragStart {};
    };

    /** Holds the curve's lock, and first forgets the nodes that a load has taken out of it. */
    struct Access
    {
        explicit Access (CurveEditor&);

        const juce::ScopedLock held;
    };

    // All of these need an Access.
    Node::Ptr findNodeAt (Point) const;
    bool isOnSegment (Point) const;
    void moveSelection (Point pixels);
    void bendSegmentsAt (float x, Point handle);
    void paste();
    void paintGraph (juce::Graphics&);
    void paintBendHandle (juce::Graphics&, const Node& from, const Node& to);

    Point toPixel (const Node&) const;
    bool isSelected (const Node::Ptr&) const;
    void finishEdit();

    Curve& curve;
    std::vector<Selected> selection;
    std::vector<Node> clipboard;
    Node::Ptr grabbed;
    std::optional<float> pressX; ///< Of the last press, until that has edited something.
    std::optional<juce::Rectangle<float>> lasso;
    FrameFigures figures; ///< What a frame looks at.

    CachedShine shine;
};
} // namespace tessarel
