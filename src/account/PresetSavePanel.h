#pragma once

#include "account/UserInfoBox.h"
#include "ui/FW_ComboBox.h"

namespace tessarel
{
class InternalPlugin;

/** The form that names a processor's sound, saves it as a preset and, where there is a web service, uploads it.
    It hides itself, which closes the window around it, once the file is written. Message thread.
*/
class PresetSavePanel final : public ColorShiftingComponent,
                              private juce::TextEditor::Listener
{
public:
    /** The processor must outlive the panel. */
    explicit PresetSavePanel (InternalPlugin*);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void fillPackBox (const juce::String& currentPack);
    void save();
    void writeMetadata (const juce::String& name);

    InternalPlugin& processor;

    juce::TextEditor titleEditor { "name" }, tagsEditor { "tags" }, commentsEditor { "comments" };
    FW_ComboBox packBox { "pack" };
    juce::TextButton saveButton { "save" };
    UserInfoBox userBox { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSavePanel)
};

/** Opens the form in a panel, which goes when the processor does. */
void showPresetSavePanel (InternalPlugin&);
} // namespace tessarel
