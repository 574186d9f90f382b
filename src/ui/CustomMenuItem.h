#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A pop-up menu item with an icon beside its text or, without a text, filling it. Message thread. */
class CustomMenuItem final : public juce::PopupMenu::CustomComponent
{
public:
    /** Copies the icon, which may be null. */
    CustomMenuItem (const juce::DrawablePath* icon, const juce::String& text, bool ticked = false);

    void getIdealSize (int& width, int& height) override;
    void paint (juce::Graphics&) override;

private:
    juce::DrawablePath icon;
    const juce::String text;
    const bool ticked;
};
} // namespace tessarel
