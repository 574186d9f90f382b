#include "core/PresetIndex.h"

#include "library/LibraryManager.h"
#include "library/PresetFolders.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
const juce::Identifier entryType ("Preset"), nameKey ("name"), idKey ("id"), packKey ("pack"), ownedKey ("owned");

/** Grouping labels, and fields that other sources put into their records. */
constexpr std::array foreignKeys { "presetGroup",      "preset_group",         "group", "userEmail", "pluginVersion",
                                   "parvola_asset_id", "parvola_producer_name" };

constexpr std::array searchedKeys { "name", "group", "comments", "tags", "title", "preset_name", "pack_name" };

int idOf (const juce::ValueTree& record)
{
    return record.getProperty (idKey, -1);
}

/** The entry keeps its name, by which it is found. */
void overwrite (juce::ValueTree entry, const juce::ValueTree& record)
{
    const auto name = entry[nameKey];
    entry.copyPropertiesAndChildrenFrom (record, nullptr);
    entry.setProperty (nameKey, name, nullptr);
}

void mergeInto (juce::ValueTree entry, const juce::ValueTree& record)
{
    for (int i = 0; i < record.getNumProperties(); ++i)
    {
        const auto key = record.getPropertyName (i);

        if (key != nameKey && PresetIndex::isMerged (key, record[key]) && entry[key].toString() != record[key].toString())
            entry.setProperty (key, record[key], nullptr);
    }

    if (idOf (record) != -1)
        entry.setProperty (idKey, idOf (record), nullptr);

    if (record[ownedKey])
        entry.setProperty (ownedKey, true, nullptr);

    for (const auto* key : foreignKeys)
        entry.removeProperty (key, nullptr);
}
} // namespace

PresetIndex::PresetIndex (LibraryManager& libraryToUse, juce::String productName)
    : product (std::move (productName)), library (libraryToUse)
{}

juce::StringArray PresetIndex::getNames() const
{
    const juce::ScopedLock lock (listLock);
    return presetsList;
}

bool PresetIndex::addNames (const juce::StringArray& names)
{
    const juce::ScopedLock lock (listLock);
    std::set<juce::String> known;

    for (const auto& name : presetsList)
        known.insert (presetKeyOf (name));

    const auto sizeBefore = presetsList.size();

    for (const auto& name : names)
        if (name.isNotEmpty() && known.insert (presetKeyOf (name)).second)
            presetsList.add (name);

    if (presetsList.size() == sizeBefore)
        return false;

    presetsList.sortNatural();
    return true;
}

//==============================================================================
juce::ValueTree PresetIndex::getTree()
{
    const juce::ScopedLock lock (library.libraryLock);

    if (! presetsTree.isValid())
        presetsTree = library.getPresetsListFor (product);

    return presetsTree;
}

void PresetIndex::setTree (juce::ValueTree tree)
{
    const juce::ScopedLock lock (library.libraryLock);
    presetsTree = std::move (tree);
}

juce::ValueTree PresetIndex::find (const juce::String& name)
{
    const auto properName = toProperName (name);
    const juce::ScopedLock lock (library.libraryLock);

    for (const auto& entry : getTree())
        if (entry[nameKey].toString().equalsIgnoreCase (properName))
            return entry;

    return {};
}

juce::ValueTree PresetIndex::findOrAdd (const juce::String& name)
{
    const juce::ScopedLock lock (library.libraryLock);
    auto entry = find (name);

    if (! entry.isValid())
    {
        entry = { entryType, { { nameKey, toProperName (name) } } };
        getTree().appendChild (entry, nullptr);
    }

    return entry;
}

void PresetIndex::remove (const juce::String& name)
{
    const juce::ScopedLock lock (library.libraryLock);
    getTree().removeChild (find (name), nullptr);
}

//==============================================================================
bool PresetIndex::isMerged (const juce::Identifier& key, const juce::var& value)
{
    const auto is = [name = key.toString()] (const char* other) { return name.equalsIgnoreCase (other); };

    if (is ("name") || is ("preset_name"))
        return value.toString().isNotEmpty();

    if (is ("download_link"))
        return ! value.toString().endsWith ("fx");

    // The id and the ownership have rules of their own.
    return ! (is ("state") || is ("dirty") || is ("id") || is ("owned"));
}

bool PresetIndex::merge (const juce::ValueTree& record, bool authoritative)
{
    const juce::ScopedLock lock (library.libraryLock);

    if (record[nameKey].toString().isEmpty() || record["product_name"].toString() != product || record.hasType ("asset"))
        return false;

    const auto entry = findOrAdd (record[nameKey]);

    if (entry == record)
        return false;

    // Under another id it is another preset, of which nothing that was known holds. A file need not know its id.
    if (idOf (entry) == -1 || idOf (entry) == idOf (record) || (idOf (record) == -1 && ! authoritative))
        mergeInto (entry, record);
    else
        overwrite (entry, record);

    return true;
}

void PresetIndex::replace (const juce::String& name, const juce::ValueTree& preset)
{
    const juce::ScopedLock lock (library.libraryLock);
    auto entry = findOrAdd (name);
    const bool wasOwned = entry[ownedKey];

    overwrite (entry, preset);

    if (wasOwned)
        entry.setProperty (ownedKey, true, nullptr);
}

//==============================================================================
bool PresetIndex::addFiles (const PresetCatalogue& catalogue)
{
    const auto files = catalogue.getFiles();
    juce::StringArray names, packs;

    for (const auto& file : files)
    {
        names.add (presetNameOf (file));
        packs.add (packNameOf (file, product));
    }

    auto anyIsNew = addNames (names);

    const juce::ScopedLock lock (library.libraryLock);
    std::map<juce::String, juce::ValueTree> entries;

    for (const auto& entry : getTree())
        entries.emplace (entry[nameKey].toString().toLowerCase(), entry);

    for (int i = 0; i < names.size(); ++i)
    {
        auto entry = entries[names[i].toLowerCase()];
        const auto isNew = ! entry.isValid() && names[i].isNotEmpty();

        if (isNew)
            entry = { entryType, { { nameKey, names[i] } } };

        if (packs[i].isNotEmpty() && entry.isValid() && entry[packKey].toString().isEmpty())
        {
            entry.setProperty (packKey, packs[i], nullptr);
            anyIsNew = true;
        }

        if (isNew)
            presetsTree.appendChild (entry, nullptr);

        anyIsNew |= isNew;
    }

    return anyIsNew;
}

void PresetIndex::cleanPresets (const PresetCatalogue& catalogue)
{
    const juce::ScopedLock lock (library.libraryLock);
    auto tree = getTree();
    std::set<std::pair<juce::String, juce::String>> seen;

    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        auto entry = tree.getChild (i);
        entry.removeProperty ("state", nullptr);

        const auto name = toProperName (entry[nameKey]), pack = entry[packKey].toString();
        const auto isReal = entry.hasProperty (idKey) || entry.hasProperty ("path") || catalogue.find (name) != juce::File();

        if (name.isEmpty() || pack.equalsIgnoreCase (product) || ! isReal || ! seen.emplace (name, pack).second)
            tree.removeChild (i, nullptr);
    }
}

std::vector<juce::ValueTree> PresetIndex::search (const juce::String& text)
{
    auto words = juce::StringArray::fromTokens (text, true);

    for (auto& word : words)
        word = word.unquoted();

    words.removeEmptyStrings();

    const auto holdsAWord = [&] (const juce::String& value)
    { return std::ranges::any_of (words, [&] (const auto& word) { return value.containsIgnoreCase (word); }); };

    const juce::ScopedLock lock (library.libraryLock);
    std::vector<juce::ValueTree> matches;

    for (const auto& entry : getTree())
        if (std::ranges::any_of (searchedKeys, [&] (const char* key) { return holdsAWord (entry[key]); }))
            matches.push_back (entry.createCopy());

    return matches;
}

juce::StringArray PresetIndex::getPackNames()
{
    const juce::ScopedLock lock (library.libraryLock);
    juce::StringArray names;

    for (const auto& entry : getTree())
        names.addIfNotAlreadyThere (entry[packKey]);

    names.removeEmptyStrings();
    return names;
}
} // namespace tessarel
