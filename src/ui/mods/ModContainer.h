#pragma once

#include "style/StyleSheet.h"
#include "ui/mods/ModRow.h"

namespace tessarel
{
/** One modulator's tile in the rack, in that modulator's colour. While pinned or focused it is wide and holds the modulator's editor;
    otherwise it is narrow and shows a trace of the output. It hears every mouse event in the process. Message thread.
*/
class ModRow::ModContainer final : public ColorShiftingComponent,
                                   private juce::ChangeListener
{
public:
    explicit ModContainer (AutoMod::Ptr);
    ~ModContainer() override;

    void setMod (AutoMod::Ptr);
    const AutoMod::Ptr& getMod() const noexcept { return mod; }

    int getWantedWidth() const { return isOpen() ? wideWidth : narrowWidth; }

    /** False when the editor should be showing and is not. */
    bool hasValidEditor();

    /** Follows the modulator's switch, the focus and link mode. */
    void refreshUI();
    void updateButtonVisibility();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override { updateButtonVisibility(); }
    void mouseExit (const juce::MouseEvent&) override { updateButtonVisibility(); }
    void mouseMove (const juce::MouseEvent&) override { updateButtonVisibility(); }
    void mouseDown (const juce::MouseEvent&) override;

private:
    static constexpr int wideWidth = 250, narrowWidth = 100;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    bool isActive() const { return mod->isEnabled() && mod->kind != AutoMod::emptyMod; }
    bool isFocused() const;
    bool isOpen() const { return isFocused() || pinButton.getToggleState(); }
    bool showsTrace() const { return isActive() && ! isOpen(); }

    void addButton (juce::DrawableButton&, const juce::String& tooltip, bool toggles, std::function<void()> action);
    void takeModColour();
    void letGoOfMod();
    void clearOrRemove();
    void followPin();
    void showLinks();
    void paintTrace (juce::Graphics&);

    juce::SharedResourcePointer<MySharedData> sharedData;
    AutoMod::Ptr mod;
    StyleSheet style { StyleSheet::WithoutIcons() };

    juce::DrawableButton enableButton { "IO", juce::DrawableButton::ImageFitted },
        clearButton { "clearButton", juce::DrawableButton::ImageFitted }, linkButton { "link", juce::DrawableButton::ImageFitted },
        showLinksButton { "showLinks", juce::DrawableButton::ImageFitted }, pinButton { "pin", juce::DrawableButton::ImageFitted };

    std::unique_ptr<juce::Component> editor;
    FrameClock clock;
};
} // namespace tessarel
