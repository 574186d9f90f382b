#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A tab that shows its component name: bright and open at the bottom while its toggle state is on. Message thread. */
class FW_TabButton final : public juce::TextButton
{
public:
    /** A highlight that is not transparent colours the icon of the selected tab. */
    explicit FW_TabButton (const juce::String& name, const juce::Path& iconPath = {}, juce::Colour highlightColour = {});

    // Not paint(): JUCE's own ends the flash of a triggered click there.
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    void paintCaption (juce::Graphics&);

    juce::DrawablePath icon;
    const juce::Colour highlight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FW_TabButton)
};
} // namespace tessarel
