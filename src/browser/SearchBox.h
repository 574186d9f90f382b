#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A search field: a magnifier and a hint while it is empty, and an "X" that empties it while it is not. Message thread. */
class SearchBox final : public juce::Label
{
public:
    SearchBox (const juce::String& componentName, const juce::String& placeholderText);

    /** Empty while the box holds its placeholder. */
    juce::String getSearchText() const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void textWasChanged() override;
    void editorShown (juce::TextEditor*) override;

    void paintText (juce::Graphics&);
    void paintHint (juce::Graphics&);
    void paintOutline (juce::Graphics&);
    float getIndent() const { return 0.4f * (float) getHeight(); }

    const juce::String placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchBox)
};
} // namespace tessarel
