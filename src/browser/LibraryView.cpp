#include "browser/LibraryView.h"

#include "library/LibraryManager.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
const juce::Identifier nameKey ("name"), packKey ("pack"), artistKey ("artist");

juce::ValueTree withPropertiesOf (const juce::ValueTree& source, const juce::Identifier& type)
{
    juce::ValueTree node (type);
    node.copyPropertiesFrom (source, nullptr);
    return node;
}

juce::ValueTree groupByArtist (const juce::ValueTree& section)
{
    juce::ValueTree folder (section.getType());
    std::map<juce::String, juce::ValueTree> groups;

    for (const auto& item : section)
    {
        const auto artist = item[artistKey].toString();
        auto& group = groups[artist];

        if (! group.isValid())
            folder.appendChild (group = { "Artist", { { artistKey, artist } } }, nullptr);

        group.appendChild (item.createCopy(), nullptr);
    }

    return folder;
}

bool hasValueContaining (const juce::ValueTree& node, const juce::String& text)
{
    for (int i = 0; i < node.getNumProperties(); ++i)
        if (node[node.getPropertyName (i)].toString().containsIgnoreCase (text))
            return true;

    return false;
}

/** A copy of the node with the descendants that match. Without any, the whole node if it matches itself, or else no tree. */
juce::ValueTree filter (const juce::ValueTree& node, const juce::String& text)
{
    auto result = withPropertiesOf (node, node.getType());

    for (const auto& child : node)
        if (const auto match = filter (child, text); match.isValid())
            result.appendChild (match, nullptr);

    return result.getNumChildren() > 0 ? result : hasValueContaining (node, text) ? node.createCopy() : juce::ValueTree();
}
} // namespace

LibraryView::LibraryView (InternalPlugin* presetsOf) : processor (presetsOf)
{
    setName ("Lib Tree View");
    setOpaque (true);

    treeView.setIndentSize (12);
    treeView.setRootItemVisible (false);
    addAndMakeVisible (treeView);

    library.addChangeListener (this);
    buildTreeView();
}

LibraryView::~LibraryView()
{
    library.removeChangeListener (this);
    treeView.setRootItem (nullptr);
}

void LibraryView::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId));
}

void LibraryView::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (isShowing())
        refreshView();
}

void LibraryView::refreshView()
{
    rememberOpenness();
    buildTreeView();
}

void LibraryView::rememberOpenness()
{
    if (treeView.getRootItem() == rootItem.get())
        opennessState = treeView.getOpennessState (true);
}

//==============================================================================
juce::ValueTree LibraryView::copyOf (const juce::ValueTree& libraryNode) const
{
    const juce::ScopedLock lock (library.libraryLock);
    return libraryNode.createCopy();
}

juce::ValueTree LibraryView::makePresetsFolder() const
{
    juce::ValueTree folder ("Presets"), noPack ("No Pack");

    for (const auto& pack : processor->getPackTree())
        folder.appendChild (withPropertiesOf (pack, packKey), nullptr);

    for (const auto& preset : copyOf (processor->getPresetsTree()))
    {
        auto pack = preset.hasProperty (packKey) ? folder.getChildWithProperty (nameKey, preset[packKey]) : juce::ValueTree();
        (pack.isValid() ? pack : noPack).appendChild (preset.createCopy(), nullptr);
    }

    folder.appendChild (noPack, nullptr);
    return folder;
}

juce::ValueTree LibraryView::makeEffectsFolder() const
{
    juce::ValueTree folder ("Effects");

    for (const auto& plugin : sharedData->knownPlugins.getTypes())
        if (! plugin.isInstrument)
            folder.addChild ({ "effect", { { nameKey, plugin.name }, { "identString", plugin.createIdentifierString() } } }, 0, nullptr);

    return folder;
}

void LibraryView::buildTreeView()
{
    juce::ValueTree folders ("library");

    if (processor != nullptr)
        folders.appendChild (makePresetsFolder(), nullptr);

    for (const auto& section : { library.samplesSection(), library.tracksSection() })
        folders.appendChild (groupByArtist (copyOf (section)), nullptr);

    if (const auto effects = makeEffectsFolder(); effects.getNumChildren() > 0)
        folders.appendChild (effects, nullptr);

    treeView.setRootItem (nullptr);
    rootItem = std::make_unique<LibraryTreeItem> (folders, processor);
    treeView.setRootItem (rootItem.get());

    if (opennessState != nullptr)
        treeView.restoreOpennessState (*opennessState, true);
}

void LibraryView::searchFor (const juce::String& text)
{
    if (text.isEmpty())
        return treeView.setRootItem (rootItem.get());

    rememberOpenness();
    juce::ValueTree results ("search");

    for (const auto& folder : rootItem->getNode())
        if (const auto match = filter (folder, text); match.isValid())
            results.appendChild (match, nullptr);

    treeView.setRootItem (nullptr);
    searchRootItem = std::make_unique<LibraryTreeItem> (results, processor);
    treeView.setRootItem (searchRootItem.get());

    for (int i = 0; i < searchRootItem->getNumSubItems(); ++i)
        searchRootItem->getSubItem (i)->setOpen (true);
}
} // namespace tessarel
