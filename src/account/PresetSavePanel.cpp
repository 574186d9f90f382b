#include "account/PresetSavePanel.h"

#include "core/InternalPlugin.h"
#include "library/PresetFolders.h"
#include "style/MessageWindow.h"
#include "style/StyleSheet.h"
#include "support/SafePaths.h"
#include "ui/SettingsWindow.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
// Shown in empty fields only, so that no preset is saved with them.
constexpr auto untitled = "name", untagged = "tags", uncommented = "comments";

// Most file systems take 255 bytes for a name, and a preset's file name has its extension as well.
constexpr size_t maxFileNameBytes = 255;

/** Why the name cannot name a file or folder, with the extension given, or nothing when it can. `what` says which name it is. */
juce::String whyNotAFileName (const juce::String& name, const juce::String& what, const juce::String& extension = {})
{
    const auto trimmed = name.trim();
    juce::StringArray found;

    for (const auto* character : { "/", "\\", "*", "?" })
        if (trimmed.contains (character))
            found.add (character);

    if (! found.isEmpty())
        return "Preset Not Saved: " + what + " Cannot Hold " + found.joinIntoString (" ");

    if (trimmed.startsWithChar ('~'))
        return "Preset Not Saved: " + what + " Cannot Start With ~";

    if (! isPlainName (trimmed))
        return "Preset Not Saved: " + what + " Cannot Be Only Dots";

    if ((name + extension).getNumBytesAsUTF8() > maxFileNameBytes)
        return "Preset Not Saved: " + what + " Too Long";

    return {};
}

juce::String cleanTags (const juce::String& text)
{
    auto tags = juce::StringArray::fromTokens (text, ",", "\"");
    tags.trim();
    tags.strings.removeIf ([] (const juce::String& tag) { return tag.length() < 2; });
    return tags.joinIntoString (",");
}
} // namespace

void showPresetSavePanel (InternalPlugin& processor)
{
    showPanelFor (processor, "Save Preset", std::make_unique<PresetSavePanel> (&processor));
}

PresetSavePanel::PresetSavePanel (InternalPlugin* owner) : processor (*owner)
{
    const auto meta = processor.copyCurrentMetadata();

    if (! meta.hasProperty ("userId") && hasService())
        processor.refreshPresetMeta (true);

    titleEditor.setText (meta["preset_name"].toString().isNotEmpty() ? meta["preset_name"] : meta["name"]);
    fillPackBox (meta.getProperty ("pack", userPack));
    tagsEditor.setText (meta["tags"]);
    commentsEditor.setMultiLine (true);
    commentsEditor.setText (meta["comments"]);

    for (auto [field, hint] : { std::pair (&titleEditor, untitled), { &tagsEditor, untagged }, { &commentsEditor, uncommented } })
    {
        field->setTextToShowWhenEmpty (hint, findColour (juce::TextEditor::textColourId).withAlpha (0.4f));
        field->addListener (this);
    }

    // A name kept from the last save is most often replaced: the first key typed after a click does that.
    titleEditor.setSelectAllWhenFocused (titleEditor.getText().isNotEmpty());

    userBox.setUser (processor.sharedData->getUserData());

    saveButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    saveButton.onClick = [this] { save(); };

    // The form is filled from the top. The user card stays in front of it, which alone would give it the focus first.
    for (int order = 1; auto* child : std::initializer_list<juce::Component*> { &titleEditor, &packBox, &tagsEditor, &commentsEditor,
                                                                                &saveButton, &userBox })
    {
        child->setExplicitFocusOrder (order++);
        addAndMakeVisible (child);
    }

    setSize (300, 420);
    setVisible (true);
}

void PresetSavePanel::fillPackBox (const juce::String& currentPack)
{
    const auto isAdmin = processor.sharedData->isUserAdmin();

    auto packs = processor.getPresetPacks();
    packs.removeString (userPack);
    packs.add (userPack);

    packBox.addItemList (packs, 1);
    packBox.setEditableText (isAdmin);
    packBox.setEnabled (isAdmin);
    packBox.setSelectedItemIndex (packs.indexOf (isAdmin ? currentPack : userPack), juce::dontSendNotification);
}

//==============================================================================
void PresetSavePanel::save()
{
    const auto name = toProperName (titleEditor.getText());

    if (name.isEmpty() || titleEditor.getText() == untitled)
        return displayMessageWindow ("You must name the preset");

    if (const auto problem = whyNotAFileName (name, "Name", presetExtension); problem.isNotEmpty())
        return displayMessageWindow (problem);

    if (const auto pack = packBox.getText(); pack.isNotEmpty())
        if (const auto problem = whyNotAFileName (pack, "Pack"); problem.isNotEmpty())
            return displayMessageWindow (problem);

    if (processor.isLoadingOrSaving())
        return;

    const auto before = processor.copyCurrentMetadata();
    writeMetadata (name);

    if (hasService())
        processor.uploadAssets (processor.sharedData->isUserAdmin());

    const auto file = processor.saveCurrentPreset();

    // The processor has told the user why. Its sound must not keep the name of a preset that does not exist.
    if (file == juce::File())
        return processor.setMetadata (before);

    const auto meta = processor.copyCurrentMetadata();
    processor.updateLibraryMeta (meta, true);

    if (hasService())
        processor.apiAdaptor->uploadPreset (meta, file, false);

    processor.addPreset (file);
    processor.refreshPresetsTree();
    setVisible (false);
}

void PresetSavePanel::writeMetadata (const juce::String& name)
{
    const juce::ScopedLock lock (processor.storeLock);
    auto meta = processor.getCurrentMetadata();

    // Under another name it is a new preset, which the store has yet to hear of.
    if (! name.equalsIgnoreCase (meta["name"].toString()))
        for (const auto* key : { "id", "AssetId", "userId", "pack_id" })
            meta.removeProperty (key, nullptr);

    meta.setProperty ("name", name, nullptr)
        .setProperty ("preset_name", name, nullptr)
        .setProperty ("tags", cleanTags (tagsEditor.getText()), nullptr)
        .setProperty ("group", "", nullptr)
        .setProperty ("comments", commentsEditor.getText(), nullptr)
        .setProperty ("pack", packBox.getText(), nullptr)
        .setProperty ("product_name", processor.getName(), nullptr)
        .setProperty ("product_version", juce::String (processor.getPlugVersion(), 2), nullptr);
}

//==============================================================================
void PresetSavePanel::resized()
{
    const auto width = getWidth() - 20;

    titleEditor.setBounds (10, 30, width, 20);
    packBox.setBounds (10, 75, width, 20);
    tagsEditor.setBounds (10, 120, width, 20);
    commentsEditor.setBounds (10, 165, width, 60);
    saveButton.setBounds (10, commentsEditor.getBottom() + 4, width, 30);
    userBox.setBounds (10, getHeight() - 104, width, 100);

    // Without a service nobody can sign in.
    saveButton.setEnabled (processor.sharedData->is_Logged_In() || ! hasService());
}

void PresetSavePanel::mouseDown (const juce::MouseEvent&)
{
    toFront (true);
}

void PresetSavePanel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    repaint();
}

void PresetSavePanel::textEditorTextChanged (juce::TextEditor& field)
{
    // What the user has typed is never selected that way, or the next key would wipe it.
    field.setSelectAllWhenFocused (false);
}

void PresetSavePanel::paint (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.4f));
    g.setFont (uiFont (12.0f).italicised());

    const auto drawCaption = [&] (const char* text, const juce::Component& field, int rise)
    { g.drawText (text, 10, field.getY() - rise, std::max (titleEditor.getWidth() - 20, 0), 15, juce::Justification::centredLeft); };

    drawCaption ("Title ", titleEditor, 17);
    drawCaption ("Pack", packBox, 15);
    drawCaption ("Tags", tagsEditor, 15);
    drawCaption ("Comments ", commentsEditor, 15);
    drawCaption ("Preset by ", userBox, 16);
}
} // namespace tessarel
