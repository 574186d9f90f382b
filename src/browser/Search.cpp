#include "browser/Search.h"

#include "browser/Records.h"
#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "support/Folders.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
/** The folder two levels below the media folder, or the file itself where it lies higher. */
juce::String packOfDownload (juce::File file)
{
    const auto media = downloadDirectory().getChildFile ("API/Media");

    if (! file.isAChildOf (media))
        return file.getParentDirectory().getFileName();

    while (file.getParentDirectory().getParentDirectory().isAChildOf (media))
        file = file.getParentDirectory();

    return file.getFileName();
}

/** Nothing for a download that has been deleted since. */
std::optional<juce::String> packOfLocalEntry (const juce::ValueTree& entry)
{
    const auto path = cleanFilePath (entry["path"]);

    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).isAChildOf (downloadDirectory()))
        return entry["pack"].toString();

    return juce::File (path).existsAsFile() ? std::optional (packOfDownload (path)) : std::nullopt;
}
} // namespace

Search::Search (LibraryManager& libraryToUse, const SearchParameters& paramsToUse) : params (paramsToUse), library (libraryToUse) {}

bool Search::shouldStop() const
{
    return results.isAbandoned || juce::Thread::currentThreadShouldExit();
}

void Search::withLibraryLocked (const std::function<void()>& action) const
{
    while (! shouldStop())
    {
        if (const juce::ScopedTryLock lock (library.libraryLock); lock.isLocked())
            return action();

        juce::Thread::sleep (1);
    }
}

bool Search::matches (const juce::ValueTree& record, std::initializer_list<const char*> keys) const
{
    return params.search.isEmpty()
           || std::ranges::any_of (keys, [&] (const char* key) { return record[key].toString().containsIgnoreCase (params.search); });
}

//==============================================================================
void Search::searchLocal (const juce::ValueTree& presetIndex, const juce::ValueTree& packTree)
{
    std::vector<juce::ValueTree> found;

    withLibraryLocked (
        [&]
        {
            for (const auto& entry : presetIndex)
                if (matches (entry, { "name", "pack", "title", "tags", "producer" }))
                    found.push_back (entry.createCopy());
        });

    for (const auto& entry : found)
    {
        if (shouldStop())
            return;

        if (const auto pack = packOfLocalEntry (entry))
            addEntry (*pack, entry, false);
    }

    for (const auto& pack : packTree)
        if (! shouldStop() && matches (pack, { "name", "pack_name", "producer" }))
            addPack (pack);
}

void Search::parseResponseBackground (const API_Adaptor::Response& reply)
{
    auto tree = reply.tree.createCopy();

    if (reply.isFrom (endpoint::getPresetPack))
    {
        withLibraryLocked ([&] { library.updatePackMeta (params.productName, tree); });
        results.updatePack (tree);
    }
    else if (! reply.isFrom (endpoint::getAudioPack))
    {
        addOnlineResults (tree);
    }
    else if (const auto name = tree["pack_name"].toString(); name.isNotEmpty())
    {
        tree.setProperty ("name", name, nullptr);
        withLibraryLocked ([&] { library.updateAudioPackMeta (tree); });
        results.updatePack (tree);
    }
}

void Search::addOnlineResults (const juce::ValueTree& reply)
{
    const auto presets = reply.getChildWithName ("presets"), clips = reply.getChildWithName ("clips");

    if (presets.isValid() || clips.isValid())
        for (const auto& entry : presets.isValid() ? presets : clips)
            addEntry (entry["pack"], entry, presets.isValid());
    else
        for (const auto& pack : reply.getChildWithName ("packs"))
            addPack (pack);
}

//==============================================================================
void Search::addEntry (const juce::String& packName, const juce::ValueTree& entry, bool replace)
{
    if (results.addPresetResultToPack (packName, entry, replace))
        refreshPack ({ packRecordType, { { "name", packName.isEmpty() ? userPack : packName } } });
}

void Search::addPack (const juce::ValueTree& record)
{
    const auto name = nameOfPack (record);

    if (name.isEmpty())
        return;

    const auto isAudio = params.productName.containsIgnoreCase ("sample") || params.productName.containsIgnoreCase ("audio");
    results.addPackResult (record);
    withLibraryLocked (
        [&] { results.updatePack (isAudio ? library.getAudioPackMeta (name) : library.getPackMeta (params.productName, name)); });
}

void Search::refreshPack (const juce::ValueTree& pack)
{
    const auto name = nameOfPack (pack);
    const auto id = storeIdOf (pack);
    const auto isAudio = params.searchKind <= SearchType::audioPacks;

    const auto refreshBy = [&] (const auto& key)
    {
        const auto known = isAudio ? library.getAudioPackMeta (key) : library.getPackMeta (params.productName, key);

        if (toProperName (nameOfPack (known)) == toProperName (name))
            results.updatePack (known);

        if (isAudio && ! isAudioPack (pack) && ! isAudioPack (known) && hasService())
            library.api->getAudioPackInfo (key);
    };

    if (name != allPack)
        withLibraryLocked ([&] { id != -1 ? refreshBy (id) : refreshBy (name); });
}
} // namespace tessarel
