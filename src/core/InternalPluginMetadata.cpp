#include "core/InternalPlugin.h"
#include "core/PresetIndex.h"
#include "library/LibraryManager.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

// What is known about the current preset beside its sound: its place in the store, who owns it, and its audio asset.

namespace tessarel
{
namespace
{
const juce::Identifier assetType ("asset"), idKey ("id"), ownedKey ("owned"), nameKey ("name");

/** In the links of assets that came from the partner marketplace, which the service has since replaced. */
constexpr auto partnerHostMarker = "parvola";

juce::String assetLinkIn (const juce::ValueTree& meta)
{
    const auto asset = meta.getChildWithName (assetType);

    for (const auto* key : { "download_link", "audio_link", "preview_link" })
        if (asset.hasProperty (key))
            return asset[key].toString().replace ("/API/Media/5462/", "/API/Media/1/");

    return {};
}
} // namespace

juce::ValueTree InternalPlugin::getCurrentMetadata() const
{
    const juce::ScopedLock lock (storeLock);
    return meta;
}

juce::ValueTree InternalPlugin::copyCurrentMetadata() const
{
    const juce::ScopedLock lock (storeLock);
    return meta.createCopy();
}

void InternalPlugin::setMetadata (const juce::ValueTree& preset)
{
    const juce::ScopedLock lock (storeLock);
    const auto asset = preset.getChildWithName (assetType).createCopy();

    meta.copyPropertiesFrom (preset, nullptr);
    meta.removeProperty ("state", nullptr);
    meta.removeAllChildren (nullptr);

    if (asset.isValid())
        meta.appendChild (asset, nullptr);
}

juce::ValueTree InternalPlugin::getMetaForPreset (const juce::String& name)
{
    const auto currentName = getCurrentPresetName();
    return getPresetIndex().findOrAdd (currentName.equalsIgnoreCase (toProperName (name)) ? currentName : name);
}

void InternalPlugin::updateLibraryMeta (const juce::ValueTree& record, bool authoritative)
{
    // The record may be the current metadata itself.
    const juce::ScopedLock lock (storeLock);

    if (getPresetIndex().merge (record, authoritative))
        sendChangeMessage();
}

void InternalPlugin::copyPresetMeta (const juce::ValueTree& source, juce::ValueTree target)
{
    if (source == target)
        return;

    const juce::ScopedLock lock (storeLock), libraryLock (sharedData->getLibrary()->libraryLock);

    for (int i = 0; i < source.getNumProperties(); ++i)
        if (const auto key = source.getPropertyName (i); PresetIndex::isMerged (key, source[key]))
            target.setProperty (key, source[key], nullptr);

    if (source.hasProperty (idKey) && ! meta.hasProperty (idKey))
        meta.setProperty (idKey, source[idKey], nullptr);

    if (source[ownedKey])
        meta.setProperty (ownedKey, true, nullptr);

    sendChangeMessage();
}

void InternalPlugin::refreshPresetMeta (bool synchronous)
{
    if (! isMaster)
        return;

    const auto current = copyCurrentMetadata();
    const auto name = current[nameKey].toString().isNotEmpty() ? current[nameKey] : current["preset_name"];

    if (current.hasProperty (idKey))
        apiAdaptor->getPreset ((int) current[idKey], synchronous);
    else if (name.toString().isNotEmpty())
        apiAdaptor->getPreset (getPresetIndex().product, name, synchronous);
}

juce::ValueTree InternalPlugin::getPackTree()
{
    auto& index = getPresetIndex();
    auto& library = *sharedData->getLibrary();

    for (const auto& pack : index.getPackNames())
    {
        const juce::ScopedLock lock (library.libraryLock);
        library.getPackMeta (index.product, pack).getOrCreateChildWithName ("presets", nullptr);
    }

    const juce::ScopedLock lock (storeLock);
    return packsTree.createCopy();
}

juce::String InternalPlugin::getCurrentPresetDebug() const
{
    const auto current = copyCurrentMetadata();
    return current["plugin_version"].toString() + " " + current.getChildWithName (assetType)["plugin_version"].toString();
}

//==============================================================================
bool InternalPlugin::isPresetOwned() const
{
    return LibraryManager::isPresetOwned (copyCurrentMetadata(), sharedData->getUserId());
}

void InternalPlugin::setPresetOwned (bool owned)
{
    const juce::ScopedLock lock (storeLock);
    meta.setProperty (ownedKey, owned, nullptr);
}

bool InternalPlugin::purchaseCurrentPreset()
{
    auto id = copyCurrentMetadata()[idKey];

    if (id.isVoid())
    {
        refreshPresetMeta (true);
        APIAdaptorFinished();
        id = getIndexProperty (getCurrentPresetName(), idKey);
    }

    const auto isBought = apiAdaptor->purchase_preset (id.isVoid() ? -1 : (int) id);
    setPresetOwned (isBought);
    return isBought;
}

//==============================================================================
int InternalPlugin::getAssetId() const
{
    const juce::ScopedLock lock (storeLock);

    for (const auto& id : { meta.getChildWithName (assetType)[idKey], meta["asset_id"], meta["asset_clip"] })
        if (! id.isVoid() && (int) id != -1)
            return id;

    return -1;
}

juce::ValueTree InternalPlugin::getAssetMetaData()
{
    const juce::ScopedLock lock (storeLock);
    return meta.getOrCreateChildWithName (assetType, nullptr);
}

juce::ValueTree InternalPlugin::getAssetForPreset (const juce::String& name)
{
    auto entry = getMetaForPreset (name);
    const juce::ScopedLock lock (sharedData->getLibrary()->libraryLock);
    return entry.getOrCreateChildWithName (assetType, nullptr);
}

bool InternalPlugin::isAssetOwned()
{
    auto& library = *sharedData->getLibrary();
    const juce::ScopedLock lock (storeLock), libraryLock (library.libraryLock);
    const auto id = getAssetId();

    if (id == -1)
        return true;

    auto inLibrary = library.getAsset (id);

    if (! inLibrary[ownedKey] && ! getAssetMetaData()[ownedKey])
        return false;

    // Whichever side knew tells the other.
    setAssetOwned (true);

    if (inLibrary.isValid())
        inLibrary.setProperty (ownedKey, true, nullptr);

    return true;
}

void InternalPlugin::setAssetOwned (bool owned)
{
    const juce::ScopedLock lock (storeLock);
    getAssetMetaData().setProperty (ownedKey, owned, nullptr);
}

void InternalPlugin::refreshAssetMeta (bool synchronous)
{
    const auto current = copyCurrentMetadata();

    if (const auto id = getAssetId(); id != -1)
    {
        const auto isOwned = LibraryManager::isPresetOwned (current, sharedData->getUserId());
        replaceAssetRecord (apiAdaptor->getClipInfo (id, synchronous, isOwned).tree);
    }
    else if (current.hasProperty ("SampleBankName") && ! current.hasProperty ("asset_id"))
    {
        addAssetMetaData (apiAdaptor->getClipInfoForFilename (current["SampleBankName"].toString() + "_sample.flac", true, {}), false);
    }
}

void InternalPlugin::replaceAssetRecord (const juce::ValueTree& record)
{
    const juce::ScopedLock lock (storeLock);

    if (const int id = record.getProperty (idKey, -1); id == -1 || id != getAssetId())
        return;

    auto asset = getAssetMetaData();
    const bool wasOwned = asset[ownedKey];
    asset.removeAllProperties (nullptr);

    if (wasOwned)
        asset.setProperty (ownedKey, true, nullptr);

    addAssetMetaData (record, false);
}

void InternalPlugin::addAssetMetaData (const juce::ValueTree& givenAsset, bool force)
{
    const juce::ScopedLock lock (storeLock);
    auto asset = givenAsset.createCopy();
    const int id = asset.getProperty (idKey, -1);

    if (id == -1)
        return;

    sharedData->getLibrary()->addOrUpdateAsset (asset);
    auto current = getAssetMetaData();

    if (const int currentId = current.getProperty (idKey, -1); currentId != id && currentId != -1 && ! force)
        return;

    const bool comesOwned = asset[ownedKey];
    asset.removeProperty (ownedKey, nullptr);
    mergeProperties (current, asset);

    if (comesOwned || LibraryManager::isPresetOwned (meta, sharedData->getUserId()))
        current.setProperty (ownedKey, true, nullptr);

    if (const juce::URL link (assetLinkIn (meta)); ! getLocalFileForDownload (link).exists())
        apiAdaptor->download (link);

    sendChangeMessage();
}

juce::URL InternalPlugin::getAssetURL()
{
    const auto link = assetLinkIn (copyCurrentMetadata());

    if (link.contains (partnerHostMarker))
        refreshAssetMeta (false);

    return juce::URL (link);
}

juce::File InternalPlugin::getAssetFile()
{
    return getLocalFileForDownload (getAssetURL());
}
} // namespace tessarel
