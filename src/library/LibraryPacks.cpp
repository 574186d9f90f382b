// The library's preset indexes, and its records of preset packs and audio packs.

#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "support/SafePaths.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
/** The product whose presets are audio clips, and whose packs are the audio packs. */
constexpr auto clipPlayer = "Plinkett";

const juce::Identifier idKey ("id"), nameKey ("name"), checkedServerKey ("checkedServer"), packType ("pack");

juce::ValueTree appendPack (juce::ValueTree list, const juce::Identifier& key, const juce::var& value)
{
    juce::ValueTree pack (packType, { { key, value } });
    list.appendChild (pack, nullptr);
    return pack;
}

juce::ValueTree findOrAddPack (const juce::ValueTree& list, const juce::String& name)
{
    const auto properName = toProperName (name);

    for (const auto& candidate : { name, properName })
        if (auto pack = list.getChildWithProperty (nameKey, candidate); pack.isValid())
            return pack.setProperty (nameKey, properName, nullptr);

    return appendPack (list, nameKey, properName);
}

/** True the first time for each pack, when there is a store to ask. */
bool shouldAskAbout (juce::ValueTree pack)
{
    if (pack.hasProperty (checkedServerKey) || ! hasService())
        return false;

    pack.setProperty (checkedServerKey, true, nullptr);
    return true;
}

void mergePack (juce::ValueTree list, const juce::ValueTree& reply)
{
    auto pack = list.getChildWithProperty (idKey, reply[idKey]);

    if (! pack.isValid())
    {
        list.removeChild (list.getChildWithProperty (nameKey, reply[nameKey]), nullptr);
        pack = appendPack (list, idKey, reply[idKey]);
    }

    pack.copyPropertiesFrom (reply, nullptr);

    auto presets = pack.getOrCreateChildWithName ("presets", nullptr);
    const auto listed = reply.getChildWithName ("presets");

    for (int i = 0; i < listed.getNumProperties(); ++i)
        if (const auto name = listed[listed.getPropertyName (i)]; ! presets.getChildWithProperty (nameKey, name).isValid())
            presets.appendChild ({ "preset", { { nameKey, name } } }, nullptr);
}

bool isPackRecord (const juce::ValueTree& reply)
{
    return reply.hasProperty (idKey) && reply.hasProperty (nameKey);
}

juce::StringArray inNaturalOrder (juce::StringArray names)
{
    names.removeDuplicates (false);
    names.sortNatural();
    return names;
}
} // namespace

juce::StringArray LibraryManager::listPresetPacks (const juce::String& product)
{
    juce::StringArray names;

    for (const auto& folder : presetFoldersOf (product))
        if (folder.isDirectory())
            for (const auto& pack : folder.findChildFiles (juce::File::findDirectories, false))
                names.add (pack.getFileName());

    return inNaturalOrder (names);
}

juce::StringArray LibraryManager::listPresetsInPack (const juce::String& product, const juce::String& pack)
{
    juce::StringArray names;

    for (const auto& folder : presetFoldersOf (product))
        for (const auto& file : findPresetFiles (pack.isEmpty() ? folder : safeChild (folder, pack), false))
            names.add (file.getFileNameWithoutExtension());

    return inNaturalOrder (names);
}

//==============================================================================
juce::ValueTree LibraryManager::getPresetsListFor (const juce::String& product)
{
    if (product.isEmpty())
        return {};

    const juce::ScopedLock lock (libraryLock);
    return product == clipPlayer ? samplesSection() : presetsSection().getOrCreateChildWithName (product, nullptr);
}

juce::ValueTree LibraryManager::getPreset (const juce::String& product, int id)
{
    const juce::ScopedLock lock (libraryLock);
    return getPresetsListFor (product).getChildWithProperty (idKey, id);
}

juce::ValueTree LibraryManager::getPreset (const juce::String& product, const juce::String& name)
{
    const juce::ScopedLock lock (libraryLock);
    return getPresetsListFor (product).getChildWithProperty (nameKey, name);
}

bool LibraryManager::isPresetOwned (const juce::ValueTree& meta, int userId)
{
    const auto isFree = (int) meta.getProperty ("price", 1) == 0 || meta["pack"].toString() == "Core";

    if (isFree && ! meta.getProperty ("dirty", true))
        return true;

    // Not -1, which is the id of a user who is signed out.
    constexpr int noProducer = -11;

    const auto asset = meta.getChildWithName ("asset");
    return meta["owned"] || asset["owned"] || (int) asset.getProperty ("producer_id", noProducer) == userId;
}

//==============================================================================
juce::ValueTree LibraryManager::getPackListFor (const juce::String& product)
{
    return product.isEmpty() ? juce::ValueTree (packType) : packsSection().getOrCreateChildWithName (product, nullptr);
}

juce::ValueTree LibraryManager::getPackMeta (const juce::String& product, int id)
{
    if (product == clipPlayer)
        return getAudioPackMeta (id);

    const juce::ScopedLock lock (libraryLock);
    const auto list = getPackListFor (product);
    auto pack = list.getChildWithProperty (idKey, id);

    if (id == -1)
        return pack;

    if (! pack.isValid())
        pack = appendPack (list, idKey, id);

    if (shouldAskAbout (pack))
        api->getPresetPackInfo (id);

    return pack;
}

juce::ValueTree LibraryManager::getPackMeta (const juce::String& product, const juce::String& name)
{
    if (product == clipPlayer)
        return getAudioPackMeta (name);

    const juce::ScopedLock lock (libraryLock);
    const auto pack = findOrAddPack (getPackListFor (product), name);

    if (! pack.hasProperty (idKey) && shouldAskAbout (pack))
        api->getPresetPackInfo (product, name);

    return pack;
}

juce::ValueTree LibraryManager::getAudioPackMeta (int id)
{
    const juce::ScopedLock lock (libraryLock);

    if (const auto known = audioPacksSection().getChildWithProperty (idKey, id); known.isValid())
        return known;

    const auto pack = appendPack (audioPacksSection(), idKey, id);

    if (shouldAskAbout (pack))
        api->getAudioPackInfo (id);

    return pack;
}

juce::ValueTree LibraryManager::getAudioPackMeta (const juce::String& name)
{
    const juce::ScopedLock lock (libraryLock);
    const auto pack = findOrAddPack (audioPacksSection(), name);

    if (! pack.hasProperty (idKey) && shouldAskAbout (pack))
        api->getAudioPackInfo (name);

    return pack;
}

void LibraryManager::updatePackMeta (const juce::String& product, const juce::ValueTree& reply)
{
    const juce::ScopedLock lock (libraryLock);

    if (isPackRecord (reply))
        mergePack (product == clipPlayer ? audioPacksSection() : getPackListFor (product), reply);
}

void LibraryManager::updateAudioPackMeta (const juce::ValueTree& reply)
{
    updatePackMeta (clipPlayer, reply);
}
} // namespace tessarel
