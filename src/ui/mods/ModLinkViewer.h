#pragma once

#include "core/ModulatorSet.h"
#include "ui/FW_Slider.h"
#include "ui/FrameFigures.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
/** The depth of one link, in per cent, between two bars that follow the modulator's output. Message thread. */
class ModSlider final : public juce::Slider,
                        private SyncRepaintProxy
{
public:
    /** The link's target must exist. If the link is removed later, moving the slider makes it again. */
    ModSlider (AutoMod::Ptr, ModLink::Ptr);

    void paint (juce::Graphics&) override;

private:
    void valueChanged() override;

    const AutoMod::Ptr mod;
    std::weak_ptr<ModLink> link;
    const juce::WeakReference<MidiParam> target;
    FrameFigures figures;
};

/** A floating window with the links to one parameter, or from one modulator, and a button that adds more.

    Show it with showAsTemporaryWindow() and keep no pointer. It deletes itself when it loses the focus, a few seconds after the mouse
    has left it, and when the processor goes. Message thread.
*/
class ModLinkViewer final : public ColorShiftingComponent,
                            private juce::Timer,
                            private juce::DeletedAtShutdown
{
public:
    ModLinkViewer (InternalPlugin*, MidiParam*);
    ModLinkViewer (InternalPlugin*, AutoMod::Ptr);
    ~ModLinkViewer() override;

    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override { dragger.startDraggingComponent (this, event); }
    void mouseDrag (const juce::MouseEvent& event) override { dragger.dragComponent (this, event, nullptr); }
    void focusLost (FocusChangeType) override { closeUnlessFocused(); }
    void focusOfChildComponentChanged (FocusChangeType) override { closeUnlessFocused(); }

private:
    ModLinkViewer (InternalPlugin*, MidiParam*, AutoMod::Ptr);

    void timerCallback() override;
    void fadeAndClose();
    void closeUnlessFocused();

    bool listsModulators() const noexcept { return mod == nullptr; }
    ModulatorSet::List getCandidates() const;
    void addRow (AutoMod::Ptr, ModLink::Ptr, std::unique_ptr<juce::Component> companion);
    void addMenuItem (juce::PopupMenu&, const juce::String& text, MidiParam&, AutoMod::Ptr);
    void showAddMenu();

    const juce::WeakReference<InternalPlugin> processor;
    const juce::WeakReference<MidiParam> param;
    const AutoMod::Ptr mod;

    juce::OwnedArray<ModSlider> depths;
    juce::OwnedArray<juce::Component> companions; ///< For each depth: the modulator's icon, or the parameter's own control.
    juce::DrawableButton addButton { "add", juce::DrawableButton::ImageFitted };
    juce::Label header { {}, "MODS" };
    juce::ComponentDragger dragger;

    std::optional<int> ticksOutside; ///< Unset until the mouse has been inside.
};
} // namespace tessarel
