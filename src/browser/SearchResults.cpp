#include "browser/SearchResults.h"

#include "browser/Records.h"
#include "library/PresetFolders.h"
#include "support/Trees.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
juce::String nameKeyOf (const juce::ValueTree& entry)
{
    return firstTextOf (entry, { "name", "title" }).toLowerCase();
}
} // namespace

std::optional<size_t> SearchResults::Pack::find (const juce::ValueTree& entry) const
{
    const auto id = storeIdOf (entry);

    if (const auto known = byId.find (id); known != byId.end())
        return known->second;

    for (auto [namesake, end] = byName.equal_range (nameKeyOf (entry)); namesake != end; ++namesake)
        if (id == -1 || storeIdOf (entries[namesake->second]) == -1)
            return namesake->second;

    return {};
}

SearchResults::Pack& SearchResults::findOrAddPack (const juce::String& name)
{
    const auto [position, isNew] = packsByName.emplace (toProperName (name), packs.size());

    if (isNew)
    {
        packs.push_back ({ .record = juce::ValueTree (packRecordType, { { "name", position->first } }) });
        ++revision;
    }

    return packs[position->second];
}

void SearchResults::list (Pack& pack, const juce::ValueTree& entry, bool replace)
{
    const auto known = pack.find (entry);

    if (known && ! replace)
        return;

    const auto position = known.value_or (pack.entries.size());

    if (! known)
        pack.entries.emplace_back();

    if (const auto key = nameKeyOf (entry); key != nameKeyOf (pack.entries[position]))
        pack.byName.emplace (key, position);

    if (const auto id = storeIdOf (entry); id != -1)
        pack.byId.emplace (id, position);

    pack.entries[position] = entry;
    ++revision;
}

bool SearchResults::addPresetResultToPack (const juce::String& packName, const juce::ValueTree& entry, bool replace)
{
    if (labelOf (entry).isEmpty())
        return false;

    const auto copy = entry.createCopy();
    const juce::ScopedLock lock (searchLock);
    list (findOrAddPack (allPack), copy, replace);

    const auto numPacksBefore = packs.size();
    list (findOrAddPack (toProperName (packName).isEmpty() ? userPack : packName), copy, replace);
    return packs.size() > numPacksBefore;
}

void SearchResults::addPackResult (const juce::ValueTree& record)
{
    const auto name = toProperName (nameOfPack (record));

    if (name.isEmpty())
        return;

    const juce::ScopedLock lock (searchLock);
    auto& pack = findOrAddPack (name);
    auto merged = pack.record.createCopy();

    mergeProperties (merged, record);
    merged.setProperty ("name", name, nullptr);

    if (! merged.isEquivalentTo (pack.record))
    {
        pack.record = merged;
        ++revision;
    }
}

void SearchResults::updatePack (const juce::ValueTree& record)
{
    const juce::ScopedLock lock (searchLock);

    if (packsByName.contains (toProperName (nameOfPack (record))))
        addPackResult (record);
}

bool SearchResults::setOwned (EntryKind kind, int id)
{
    const juce::ScopedLock lock (searchLock);
    auto isListed = false;

    for (auto& pack : packs)
    {
        for (auto& entry : pack.entries)
        {
            if (storeIdOf (entry) == id && isClip (entry) == (kind == EntryKind::clip))
            {
                entry = entry.createCopy().setProperty ("owned", true, nullptr);
                isListed = true;
                ++revision;
            }
        }
    }

    return isListed;
}

//==============================================================================
int SearchResults::getNumPacks() const
{
    const juce::ScopedLock lock (searchLock);
    return (int) packs.size();
}

int SearchResults::getNumEntries (int pack) const
{
    const juce::ScopedLock lock (searchLock);
    return juce::isPositiveAndBelow (pack, getNumPacks()) ? (int) packs[(size_t) pack].entries.size() : 0;
}

juce::ValueTree SearchResults::getPack (int pack) const
{
    const juce::ScopedLock lock (searchLock);
    return juce::isPositiveAndBelow (pack, getNumPacks()) ? packs[(size_t) pack].record : juce::ValueTree();
}

juce::ValueTree SearchResults::getEntry (int pack, int entry) const
{
    const juce::ScopedLock lock (searchLock);
    return juce::isPositiveAndBelow (entry, getNumEntries (pack)) ? packs[(size_t) pack].entries[(size_t) entry] : juce::ValueTree();
}
} // namespace tessarel
