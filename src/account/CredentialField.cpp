#include "account/CredentialField.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
/** A label's own handler gives its text away, as its title and as its value. */
class MaskedHandler final : public juce::AccessibilityHandler
{
public:
    explicit MaskedHandler (juce::Label& labelToMask)
        : AccessibilityHandler (
            labelToMask, juce::AccessibilityRole::editableText,
            juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [&labelToMask] { labelToMask.showEditor(); })),
          label (labelToMask)
    {}

    juce::String getTitle() const override { return getVisibleText (label); }

    /** While there is an editor, the focus passes through to it. */
    juce::AccessibleState getCurrentState() const override
    {
        return label.isBeingEdited() ? juce::AccessibleState() : AccessibilityHandler::getCurrentState();
    }

private:
    juce::Label& label;
};
} // namespace

CredentialField::CredentialField (const juce::String& name, const juce::String& placeholderText) : Label (name)
{
    setEditable (true, true);
    clearTo (placeholderText);
    lookAndFeelChanged();
}

juce::String CredentialField::getValue() const
{
    return holdsPlaceholder (*this) ? juce::String() : getText (true);
}

void CredentialField::clear()
{
    setText (placeholder, juce::dontSendNotification);
    setHoldsPlaceholder (*this, true);
}

void CredentialField::clearTo (const juce::String& placeholderText)
{
    placeholder = placeholderText;
    clear();
}

juce::TextEditor* CredentialField::createEditorComponent()
{
    setText (getValue(), juce::dontSendNotification);
    setHoldsPlaceholder (*this, false);

    auto* textEditor = Label::createEditorComponent();
    textEditor->setPasswordCharacter (isSecret() ? '*' : 0);
    return textEditor;
}

void CredentialField::editorAboutToBeHidden (juce::TextEditor* textEditor)
{
    if (! textEditor->isEmpty())
        return;

    // The label may yet take the editor's text.
    textEditor->setText (placeholder, false);
    clear();
}

void CredentialField::lookAndFeelChanged()
{
    setColour (backgroundColourId, findColour (StyleSheet::deepBackgroundColourId));
}

std::unique_ptr<juce::AccessibilityHandler> CredentialField::createAccessibilityHandler()
{
    return isSecret() ? std::make_unique<MaskedHandler> (*this) : Label::createAccessibilityHandler();
}
} // namespace tessarel
