#include "browser/LibraryTreeItem.h"

#include "browser/Records.h"
#include "library/LibraryManager.h"
#include "style/MessageWindow.h"
#include "style/StyleSheet.h"
#include "support/Links.h"
#include "ui/ItemText.h"
#include "web/LocalFiles.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
const juce::Identifier idKey ("id"), ownedKey ("owned"), previewLinkKey ("preview_link"), downloadLinkKey ("download_link"),
    installerLinkKey ("installer_link_mac"), assetType ("asset");

constexpr int dragThresholdPixels = 5, shownMenuCharacters = 20;
constexpr int deleteItemId = 1, inertItemId = -1;

struct TreeViewSorter
{
    static int compareElements (juce::TreeViewItem* a, juce::TreeViewItem* b) { return nameOf (*a).compareNatural (nameOf (*b)); }
    static juce::String nameOf (juce::TreeViewItem& item) { return static_cast<LibraryTreeItem&> (item).getNode()["name"]; }
};

bool isOfType (const juce::ValueTree& node, juce::StringRef type)
{
    return node.getType().toString().equalsIgnoreCase (type);
}

bool isPreset (const juce::ValueTree& node)
{
    return isOfType (node, "preset") || node.hasProperty ("preset_name");
}

juce::String presetNameIn (const juce::ValueTree& node)
{
    return firstPresent (node, { "preset_name", "name" });
}

struct Caption
{
    juce::String text;
    const juce::DrawablePath& icon;
};

Caption captionOf (const juce::ValueTree& node)
{
    const auto& icons = StyleSheet::getDefault();
    const auto type = node.getType().toString();

    if (isOfType (node, "Artist"))
        return { node["artist"].toString().isEmpty() ? "Unknown Artist" : node["artist"].toString(), icons.fileIcon };

    if (type.containsIgnoreCase ("sample"))
        return { firstPresent (node, { "title" }, "Samples"), icons.speakerIcon };

    if (type.containsIgnoreCase ("track"))
        return { firstPresent (node, { "title" }, "Tracks"), icons.noteIcon };

    if (type.containsIgnoreCase ("instrument"))
        return { firstPresent (node, { "name" }, "Instruments"), icons.pianoIcon };

    if (type.containsIgnoreCase ("effect"))
        return { firstPresent (node, { "name" }, "Effects"), icons.slidersIcon };

    if (isOfType (node, "PresetPack") || isOfType (node, "pack"))
        return { node["name"], icons.packIcon };

    if (isPreset (node))
        return { presetNameIn (node), node[ownedKey] ? icons.tickIcon : icons.fileIcon };

    return { firstPresent (node, { "name", "title" }, type),
             ! node.hasProperty ("name") && node.hasProperty ("title") ? icons.speakerIcon : icons.fileIcon };
}

juce::PopupMenu withProperties (juce::PopupMenu menu, const juce::ValueTree& node, int lastCharacters = std::numeric_limits<int>::max())
{
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto key = node.getPropertyName (i);
        menu.addItem (inertItemId, key.toString() + ": " + node[key].toString().getLastCharacters (lastCharacters));
    }

    return menu;
}
} // namespace

bool LibraryTreeItem::mightContainSubItems()
{
    return node.getNumChildren() > 0 && ! isOfType (node, "preset");
}

/** Without what a purchase changes, so that the item stays open through one. */
juce::String LibraryTreeItem::getUniqueName() const
{
    auto name = node.getType().toString();

    for (int i = 0; i < node.getNumProperties(); ++i)
        if (const auto key = node.getPropertyName (i); key != ownedKey && key != downloadLinkKey)
            name += node[key].toString();

    return name;
}

void LibraryTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen || getNumSubItems() > 0 || ! mightContainSubItems())
        return;

    for (TreeViewSorter sorter; const auto& child : node)
        addSubItemSorted (sorter, new LibraryTreeItem (child, processor));
}

std::unique_ptr<juce::Component> LibraryTreeItem::createItemComponent()
{
    return std::make_unique<CustomTreeComponent> (node, processor);
}

juce::var LibraryTreeItem::getDragSourceDescription()
{
    return firstPresent (node, { "path", "identString" }, node.getType().toString());
}

//==============================================================================
CustomTreeComponent::CustomTreeComponent (const juce::ValueTree& shown, InternalPlugin* loadsInto) : node (shown), processor (loadsInto)
{
    const auto& icons = StyleSheet::getDefault();

    deleteButton.setImages (&icons.removeIcon);
    downloadButton.setImages (&icons.downloadIcon);
    buyButton.setImages (&icons.lockIcon, &icons.dollarIcon);

    deleteButton.onClick = [this] { sharedData->getLibrary()->deleteItem (node); };
    downloadButton.onClick = [this] { download(); };

    for (auto* button : { &deleteButton, &downloadButton, &buyButton })
    {
        addChildComponent (button);

        // The pointer can leave the row from a button.
        button->onStateChange = [this] { showButtons(); };
    }

    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    node.addListener (this);
    setSize (100, 20);
    refreshUI();
}

void CustomTreeComponent::refreshUI()
{
    const auto caption = captionOf (node);
    setName (caption.text);

    icon.setPath (caption.icon.getPath());
    icon.setFill (isPreset (node) && node[ownedKey] ? findColour (StyleSheet::panelColourId) : caption.icon.getFill());
    icon.setStrokeThickness (2);

    fileState = findFileState();
    showButtons();
}

juce::ValueTree CustomTreeComponent::copyLibraryAsset() const
{
    auto& library = *sharedData->getLibrary();
    const auto asset = library.getAsset (storeIdOf (node));

    const juce::ScopedLock lock (library.libraryLock);
    return asset.createCopy();
}

CustomTreeComponent::FileState CustomTreeComponent::findFileState() const
{
    auto link = node.getChildWithName (assetType)[previewLinkKey].toString();

    if (link.isEmpty())
        link = node[previewLinkKey];

    if (link.isEmpty() && storeIdOf (node) != -1)
    {
        const auto asset = copyLibraryAsset();

        if (! asset.isValid())
            return FileState::unknownAsset;

        link = asset[previewLinkKey];
    }

    if (link.isEmpty())
        return FileState::none;

    return ! getLocalFileForDownload (juce::URL (link)).existsAsFile() ? FileState::missing
           : node[ownedKey]                                            ? FileState::owned
                                                                       : FileState::preview;
}

void CustomTreeComponent::showButtons()
{
    const auto isOver = isMouseOver (true);
    const auto hasSource = storeIdOf (node) != -1 || node.hasProperty (downloadLinkKey) || node.hasProperty (previewLinkKey);

    deleteButton.setVisible (isOver && node.getNumProperties() > 0);
    downloadButton.setVisible (isOver && (node.hasProperty (installerLinkKey) || (fileState == FileState::missing && hasSource)));
    buyButton.setVisible (isOver && fileState == FileState::preview);
    repaint();
}

//==============================================================================
juce::Colour CustomTreeComponent::getTextColour() const
{
    const auto text = findColour (StyleSheet::textColourId);

    switch (fileState)
    {
        case FileState::unknownAsset: return text.interpolatedWith (juce::Colours::red, 0.5f);
        case FileState::missing: return text.withMultipliedBrightness (0.6f);
        case FileState::preview: return text.interpolatedWith (juce::Colours::goldenrod, 0.5f);
        case FileState::owned: return text.interpolatedWith (juce::Colours::greenyellow, 0.5f);
        case FileState::none: break;
    }

    return text;
}

void CustomTreeComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (StyleSheet::panelColourId).withMultipliedBrightness (isMouseOver (true) ? 1.5f : 1));

    auto area = getLocalBounds();
    icon.setStrokeFill (getTextColour());

    if (const auto iconArea = area.removeFromLeft (getHeight()).reduced (4); ! iconArea.isEmpty())
        icon.drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::stretchToFit, 0.7f);

    g.setColour (getTextColour());
    g.drawText (getName(), area, juce::Justification::centredLeft);
}

void CustomTreeComponent::resized()
{
    auto area = getLocalBounds().reduced (0, 2);

    deleteButton.setBounds (area.removeFromRight (area.getHeight()));
    downloadButton.setBounds (area.removeFromRight (area.getHeight()));
    buyButton.setBounds (downloadButton.getBounds());
}

//==============================================================================
void CustomTreeComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu() || ! sharedData->isUserAdmin())
        return;

    juce::PopupMenu menu;
    menu.addItem (inertItemId, node.getType().toString());
    menu.addItem (deleteItemId, "Delete");
    menu.addSeparator();

    if (node.hasProperty (idKey))
        menu.addSubMenu ("PV in library", withProperties ({}, copyLibraryAsset()));

    if (const auto asset = node.getChildWithName (assetType); asset.isValid())
        menu.addSubMenu ("ASSET META", withProperties ({}, asset, shownMenuCharacters));

    withProperties (menu, node, shownMenuCharacters)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [row = SafePointer (this)] (int result)
                        {
                            if (row != nullptr && result == deleteItemId)
                                row.getComponent()->deleteFromServer();
                        });
}

void CustomTreeComponent::mouseDrag (const juce::MouseEvent& e)
{
    const auto description = firstPresent (node, { "path", "identString" });

    if (e.getDistanceFromDragStart() >= dragThresholdPixels && description.isNotEmpty())
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            container->startDragging (description, this, juce::ScaledImage(), true);
}

void CustomTreeComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (processor == nullptr)
        return;

    if (isPreset (node))
        processor->loadPreset (presetNameIn (node), false);
    else if (node.hasType ("effect"))
        processor->loadEffect (sharedData->knownPlugins.getTypeForIdentifierString (node["identString"]));
}

void CustomTreeComponent::download()
{
    auto& library = *sharedData->getLibrary();

    if (const auto link = firstPresent (node, { "installer_link_mac", "preview_link", "download_link" }); isWebAddress (link))
        library.downloadFile (juce::URL (link));
    else
        library.api->downloadAudio (storeIdOf (node), {}, false);
}

void CustomTreeComponent::removeFromLibrary()
{
    node.getParent().removeChild (node, nullptr);
    refreshUI();
}

void CustomTreeComponent::deleteFromServer()
{
    const auto name = isPreset (node) ? presetNameIn (node) : juce::String();
    const auto reply = API_Adaptor::staticAPICall (ServiceRequest (endpoint::deletePreset)
                                                       .with ("id", int (node[idKey]))
                                                       .with ("preset_name", name)
                                                       .with ("email", sharedData->getEmail()));

    if (! reply.answered || reply.tree.hasProperty ("error_message"))
        return displayMessageWindow (reply.tree.getProperty ("error_message", "Delete Failed!"));

    removeFromLibrary();

    if (processor != nullptr && name.isNotEmpty())
        processor->removePreset (name);

    sharedData->getLibrary()->sendChangeMessage();
}
} // namespace tessarel
