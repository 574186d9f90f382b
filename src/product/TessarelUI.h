#pragma once

#include "product/EffectControl.h"
#include "product/MixControls.h"
#include "product/TessGraph.h"
#include "product/XY_ControlPoint.h"

namespace tessarel
{
/** The product's view: the pad, and beside it three tabs for the control points, the effect slots and the mix. Message thread. */
class TessarelUI final : public ColorShiftingComponent,
                         private juce::ChangeListener,
                         private juce::ComponentListener
{
public:
    class TabButton final : public juce::TextButton
    {
    public:
        using TextButton::TextButton;

        // Not paint(): JUCE's own ends the flash of a triggered click there.
        void paintButton (juce::Graphics&, bool isOver, bool isDown) override;
    };

    explicit TessarelUI (TessarelProcessor&);
    ~TessarelUI() override;

    /** Makes the strips match the chain, and lays everything out again. */
    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    void addTabs();
    void addPointsTab();
    void addEffectsTab();
    void addList (juce::Viewport&, juce::Component& holder);

    void leaveEditMode();
    juce::Rectangle<int> getEditCaptionArea() const;

    void stackPointEditors();
    void stackSlotStrips();

    TessarelProcessor& processor;
    EffectsHost& chain;
    const juce::SharedResourcePointer<PointEditingChanges> cpChange;

    TessGraph graph { processor };
    TabButton pointsTab { "Points" }, effectsTab { "Effects" }, mixTab { "Mix" };
    MixControls mixControls { processor };

    juce::Component pointsHolder, slotsHolder;
    juce::Viewport pointsViewport, slotsViewport;

    juce::OwnedArray<XY_ControlPoint> pointEditors;
    juce::DrawableButton editButton { "edit", juce::DrawableButton::ImageFitted };

    juce::OwnedArray<EffectControl> slotStrips;
    juce::TextButton addSlotButton { "+" }, removeSlotButton { "-" };
};
} // namespace tessarel
