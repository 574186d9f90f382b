#pragma once

#include "mods/SeqMod.h"
#include "ui/CachedLayer.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"
#include "ui/mods/AutoModUI.h"

namespace tessarel
{
/** The editor of a step sequence. Message thread. */
class SeqModUI final : public AutoModUI
{
public:
    /** Shows the sequence and its play position. Drag across it to draw the steps. */
    class ModGraph final : public SyncRepaintComponent
    {
    public:
        explicit ModGraph (SeqMod*);
        ~ModGraph() override { mod.setGesturing (false); }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override { mod.setGesturing (false); }

    private:
        bool hasNewFrame() override;
        void repaintNewFrame() override;
        juce::Point<float> pointAt (float position) const;
        juce::Rectangle<float> dotAt (float position) const;
        juce::Rectangle<int> dotArea (float position) const;
        void paintPlayPosition (juce::Graphics&) const;
        void paintSteps (juce::Graphics&) const;

        SeqMod& mod;
        FrameFigures figures;

        float shownPosition;                   ///< The play position as the last frame found it, where the dot is drawn.
        juce::RectangleList<int> newFrameArea; ///< What that frame changed.

        CachedLayer curve;
        FrameFigures curveDrawnFor;
        CachedShine shine;
    };

    explicit SeqModUI (SeqMod*);

    void resized() override;

private:
    ModGraph graph;
    FW_Slider length, divisions, slopeShape, slopeAmount, slopeAnchor, shapeControl, sync, range;
};
} // namespace tessarel
