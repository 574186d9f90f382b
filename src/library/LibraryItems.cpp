// The store's audio assets in the library, and finding and deleting items of any kind.

#include "library/AudioScanner.h"
#include "library/LibraryManager.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
const juce::Identifier idKey ("id"), pathKey ("path"), audioFileKey ("audioFile"), previewLinkKey ("preview_link");

juce::ValueTree findNode (const juce::ValueTree& node, const juce::Identifier& property, const juce::var& value)
{
    if (node[property] == value)
        return node;

    for (const auto& child : node)
        if (const auto found = findNode (child, property, value); found.isValid())
            return found;

    return {};
}

bool anySectionHas (const juce::ValueTree& library, const juce::Identifier& property, const juce::var& value)
{
    for (const auto& section : library)
        if (section.getChildWithProperty (property, value).isValid())
            return true;

    return false;
}

/** An item's path can come from a reply or a preset, so it is trusted only inside the folders that hold content. */
juce::File contentFileAt (const juce::String& path)
{
    for (const auto& folder : { presetDir(), downloadDirectory(), LibraryManager::samplesDir() })
        if (const auto prefix = folder.getFullPathName() + "/"; path.startsWith (prefix))
            return safeDescendant (folder, path.substring (prefix.length()));

    return {};
}

juce::File localFileOf (const juce::var& link)
{
    return getLocalFileForDownload (juce::URL (link.toString()));
}
} // namespace

juce::ValueTree LibraryManager::getAsset (int id)
{
    if (id == -1)
        return {};

    const juce::ScopedLock lock (libraryLock);
    const auto asset = samplesSection().getChildWithProperty (idKey, id);

    if (! asset.isValid() && hasService())
        api->getClipInfo (id, false, false);

    return asset;
}

juce::ValueTree LibraryManager::getAssetFor (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    const juce::ScopedLock lock (libraryLock);
    auto asset = samplesSection().getChildWithProperty (pathKey, file.getFullPathName());

    if (! asset.isValid())
    {
        asset = { "clip", { { pathKey, file.getFullPathName() }, { "artist", file.getParentDirectory().getFileName() } } };
        samplesSection().appendChild (asset, nullptr);
    }

    return asset;
}

juce::ValueTree LibraryManager::getAssetNumber (int index)
{
    const juce::ScopedLock lock (libraryLock);
    return samplesSection().getChild (index);
}

bool LibraryManager::isClipOwned (int id)
{
    const juce::ScopedLock lock (libraryLock);
    return getAsset (id)["owned"];
}

void LibraryManager::addOrUpdateAsset (const juce::ValueTree& asset)
{
    const juce::ScopedLock lock (libraryLock);
    const int id = asset.getProperty (idKey, -1);

    if (id == -1)
        return;

    auto stored = samplesSection().getChildWithProperty (idKey, id);

    if (! stored.isValid())
    {
        stored = juce::ValueTree ("sample");
        samplesSection().appendChild (stored, nullptr);
    }

    stored.copyPropertiesAndChildrenFrom (asset, nullptr);
}

void LibraryManager::addOrUpdateClip (juce::ValueTree clip)
{
    const juce::ScopedLock lock (libraryLock);

    if (! clip.hasProperty (pathKey))
    {
        const auto file = localFileOf (clip.getProperty (previewLinkKey, clip["download_link"]));

        if (! file.existsAsFile())
            return;

        clip.setProperty (pathKey, file.getFullPathName(), nullptr);
    }

    auto list = (double) clip["length"] >= shortestTrackSeconds ? tracksSection() : samplesSection();

    if (const auto stored = list.getChildWithProperty (pathKey, cleanFilePath (clip[pathKey])); stored.isValid())
        mergeProperties (stored, clip);
    else
        list.appendChild (clip.createCopy(), nullptr);
}

//==============================================================================
juce::ValueTree LibraryManager::getNodeWithProp (const juce::Identifier& property, const juce::var& value)
{
    const juce::ScopedLock lock (libraryLock);
    return findNode (libraryTree(), property, value);
}

juce::ValueTree LibraryManager::getItemWithPath (const juce::String& path)
{
    const auto item = getNodeWithProp (pathKey, path);
    return item.isValid() ? item : getNodeWithProp (audioFileKey, path);
}

bool LibraryManager::existsInLibrary (const juce::String& title)
{
    const juce::ScopedLock lock (libraryLock);
    return anySectionHas (libraryTree(), "title", title);
}

bool LibraryManager::existsInLibrary (const juce::File& file)
{
    const juce::ScopedLock lock (libraryLock);
    return anySectionHas (libraryTree(), pathKey, file.getFullPathName());
}

void LibraryManager::copyMeta (const juce::ValueTree& item)
{
    const juce::ScopedLock lock (libraryLock);

    for (const auto& key : { audioFileKey, idKey })
        if (const auto target = item.hasProperty (key) ? getNodeWithProp (key, item[key]) : juce::ValueTree(); target.isValid())
            return mergeProperties (target, item);
}

void LibraryManager::deleteItem (juce::ValueTree item)
{
    const juce::ScopedLock lock (libraryLock);

    for (const auto& file : { contentFileAt (item[pathKey]), localFileOf (item[previewLinkKey]) })
        if (file.existsAsFile())
            file.deleteFile();

    if (! item.hasProperty (previewLinkKey))
        getAsset (item.getProperty (idKey, -1));

    item.getParent().removeChild (item, nullptr);
    sendChangeMessage();
}
} // namespace tessarel
