#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** A field of the sign-in form. It shows a placeholder while it is empty. One whose name contains "password" shows what was typed
    to nobody: not on the screen, and not to an accessibility client. Message thread.
*/
class CredentialField final : public juce::Label
{
public:
    CredentialField (const juce::String& name, const juce::String& placeholderText);

    /** What the user typed, and never the placeholder. */
    juce::String getValue() const;

    void clear();
    void clearTo (const juce::String& placeholderText);

    void lookAndFeelChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::TextEditor* createEditorComponent() override;
    void editorAboutToBeHidden (juce::TextEditor*) override;
    bool isSecret() const { return getName().contains ("password"); }

    juce::String placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CredentialField)
};
} // namespace tessarel
