#pragma once

#include "product/PadVisualiser.h"
#include "product/PointEditing.h"
#include "ui/CachedLayer.h"
#include "ui/XY_Graph.h"

namespace tessarel
{
/** The XY pad. Played, it sets "X" and "Y" and holds "Engage". In edit mode it shows each control point as a line whose ends
    can be dragged. Message thread.
*/
class TessGraph final : public XY_Graph,
                        private juce::ChangeListener
{
public:
    explicit TessGraph (TessarelProcessor&);
    ~TessGraph() override;

    /** Whether a pixel is close enough to a point's line to grab it. */
    bool isNearControl (juce::Point<float> pixel, int pointIndex) const;

    void refreshGraph() override;
    bool hasNewPicture() override { return visualiser.hasNewAudio(); }
    void paintInfo (juce::Graphics&) override;
    std::optional<juce::Colour> getGroundColour() const override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    /** The ends that follow the mouse, each with where it was at the press. */
    struct Grab
    {
        int pointIndex = 0;
        std::optional<juce::Point<float>> start, end;
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Where the points are drawn and grabbed: the pad less a margin in which the handles at its edges show whole. */
    juce::Rectangle<float> getPointArea() const;
    juce::Line<float> lineOf (const ControlPoint&) const;
    std::optional<int> findPointNear (juce::Point<float> pixel) const;
    void disengage();
    bool repaintWhileEditing();

    void paintEditMode (juce::Graphics&) const;
    void drawControlPoint (juce::Graphics&, int pointIndex) const;
    void drawLabels (juce::Graphics&, const ControlPoint&) const;

    TessarelProcessor& product;
    const juce::SharedResourcePointer<PointEditingChanges> cpChange;
    PadVisualiser visualiser { product, *this };
    std::optional<Grab> grab;
    bool isPlayed = false;
    FrameFigures editedFigures;

    std::array<CachedLayer, 4> edgeFades; ///< Left, right, top and bottom.
    juce::Colour fadedInto;               ///< The background that they were drawn for.

    /** The points can change under the pad, and the canvas that otherwise keeps it painted is hidden. */
    FrameClock editClock { *this, 10.0, [this] { return repaintWhileEditing(); } };
};
} // namespace tessarel
