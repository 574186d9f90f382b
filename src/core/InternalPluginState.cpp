#include "core/EffectChain.h"
#include "core/InternalPlugin.h"
#include "core/StateLoader.h"
#include "params/SettingChanges.h"
#include "support/TreeFormats.h"
#include "web/LocalFiles.h"

// How a processor's state node travels: inside a host's project, a preset, or another processor's scene.

namespace tessarel
{
namespace
{
const juce::Identifier stateKey ("state"), assetType ("asset"), loadedPresetKey ("loaded_preset");

/** Older files know the filter effect by another name. */
const juce::Identifier filterPlugID ("FlowFilter"), olderFilterPlugID ("AutoFilter");

bool isStateNodeFor (const juce::ValueTree& node, const juce::String& plugID)
{
    return node.hasType (plugID) || (plugID == filterPlugID.toString() && node.hasType (olderFilterPlugID));
}

juce::ValueTree findChildStateNode (const juce::ValueTree& tree, const juce::String& plugID)
{
    const auto node = tree.getChildWithName (plugID);
    return node.isValid() || plugID != filterPlugID.toString() ? node : tree.getChildWithName (olderFilterPlugID);
}

/** The node may also be kept as hexadecimal text. A node of another processor is none, and must not replace this one's state. */
juce::ValueTree findAnyStateNode (const juce::ValueTree& tree, const juce::String& plugID)
{
    if (const auto node = findChildStateNode (tree, plugID); node.isValid())
        return node;

    juce::MemoryBlock bytes;
    bytes.loadFromHexString (tree[stateKey].toString());
    const auto decoded = treeFromBytes (bytes);
    return isStateNodeFor (decoded, plugID) ? decoded : findChildStateNode (decoded, plugID);
}

/** Nor is a damaged one: one that names a preset which no file could be. */
juce::ValueTree findStateNode (const juce::ValueTree& tree, const juce::String& plugID)
{
    const auto node = findAnyStateNode (tree, plugID);
    return node[loadedPresetKey].toString().getNumBytesAsUTF8() > (size_t) maxPresetNameBytes ? juce::ValueTree() : node;
}

juce::ValueTree metadataOf (const juce::ValueTree& tree)
{
    juce::ValueTree meta ("meta");
    meta.copyPropertiesFrom (tree, nullptr);
    meta.removeProperty (stateKey, nullptr);

    if (const auto asset = tree.getChildWithName (assetType); asset.isValid())
        meta.appendChild (asset.createCopy(), nullptr);

    return meta;
}
} // namespace

void InternalPlugin::getStateInformation (juce::MemoryBlock& destination)
{
    juce::ValueTree root (stateKey);
    root.appendChild (SaveStateNode (true), nullptr);

    const juce::ScopedLock lock (storeLock);
    root.copyPropertiesFrom (meta, nullptr);

    if (const auto asset = meta.getChildWithName (assetType); asset.isValid())
        root.addChild (asset.createCopy(), 0, nullptr);

    destination = treeToBytes (root);
}

void InternalPlugin::setStateInformation (const void* data, int numBytes)
{
    const auto root = treeFromBytes (data, (size_t) std::max (0, numBytes));

    if (! root.hasType (stateKey) || ! findStateNode (root, getPlugID()).isValid())
        return;

    {
        const juce::ScopedLock lock (storeLock);
        meta = metadataOf (root);
    }

    LoadStateNode (root, true);
}

juce::ValueTree InternalPlugin::SaveStateNode (bool forSession)
{
    auto node = loader->capture (forSession);

    const juce::ScopedLock lock (storeLock);

    // What the scene has just written is newer than what was loaded.
    for (int i = 0; i < state.getNumProperties(); ++i)
        if (const auto key = state.getPropertyName (i); ! node.hasProperty (key))
            node.setProperty (key, state[key], nullptr);

    if (const auto presetName = getCurrentPresetName(); presetName.isNotEmpty())
        node.setProperty (loadedPresetKey, presetName, nullptr);

    return node;
}

bool InternalPlugin::LoadStateNode (juce::ValueTree tree, bool forSession)
{
    const auto node = findStateNode (tree, getPlugID());

    if (! node.isValid())
        return false;

    tree.removeProperty (stateKey, nullptr);
    adoptState (node);

    if (forSession)
        followLoadedPreset();

    loader->request (node, forSession);
    return true;
}

void InternalPlugin::saveToTree (juce::ValueTree node)
{
    const auto saved = SaveStateNode (false);
    node.getOrCreateChildWithName (saved.getType(), nullptr).copyPropertiesAndChildrenFrom (saved, nullptr);

    const juce::ScopedLock lock (storeLock);

    if (const auto asset = meta.getChildWithName (assetType); asset.isValid())
        node.addChild (asset.createCopy(), 0, nullptr);
}

void InternalPlugin::loadFromTree (const juce::ValueTree& tree)
{
    const auto node = findStateNode (tree, getPlugID());

    if (! node.isValid())
        return;

    {
        const juce::ScopedLock lock (storeLock);
        meta = metadataOf (tree);
    }

    adoptState (node);
    followLoadedPreset();
    loader->loadNow (node);
}

void InternalPlugin::adoptState (const juce::ValueTree& node)
{
    presetRequested = true;

    const juce::ScopedLock lock (storeLock);
    state = node.createCopy();
    savedState = node.createCopy();
    SettingChanges::count();
    pendingPresetName.clear();
}

/** A restored state that came from a preset takes the preset's metadata, and remembers how the file sounds. */
void InternalPlugin::followLoadedPreset()
{
    const auto name = getPresetProperty (loadedPresetKey).toString();
    const auto preset = name.isNotEmpty() ? loadPresetXml (getPresetFile (name)) : juce::ValueTree();
    const auto node = findStateNode (preset, getPlugID());

    if (! node.isValid())
        return;

    const juce::ScopedLock lock (storeLock);
    const auto restoredAsset = meta.getChildWithName (assetType).createCopy();

    savedState = node.createCopy();
    SettingChanges::count();
    setMetadata (preset);

    // The asset is part of the sound, and the user may have chosen another since loading the preset.
    if (restoredAsset.getNumProperties() > 0)
        getAssetMetaData().copyPropertiesAndChildrenFrom (restoredAsset, nullptr);
}

bool InternalPlugin::isLoading() const
{
    // Only a master has a chain: the flag spares every other processor a look at the pointer's cache line.
    return loadingState || (isMaster && chain != nullptr && (chain->isRestoring() || chain->isLoading()))
           || (embedsProcessors && embeddedIsLoading());
}

juce::String InternalPlugin::getCurrentPresetName() const
{
    const juce::ScopedLock lock (storeLock);
    const auto name = meta["name"].toString();
    return name.isNotEmpty() ? name : state[loadedPresetKey].toString();
}

juce::var InternalPlugin::getPresetProperty (const juce::Identifier& key, const juce::var& fallback) const
{
    const juce::ScopedLock lock (storeLock);
    return state.getProperty (key, fallback);
}

void InternalPlugin::setPresetProperty (const juce::Identifier& key, const juce::var& newValue)
{
    const juce::ScopedLock lock (storeLock);
    state.setProperty (key, newValue, nullptr);
    SettingChanges::count();
}
} // namespace tessarel
