#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>

namespace tessarel
{
/** What one search has found, by pack and in the order found. Any thread but the audio thread.

    Packs and entries are only appended, so a position stays good. A record is replaced, never changed, so one that has been handed
    out may be read without a lock. A new search takes a new object: the late finds of the last one have nowhere to show.
*/
class SearchResults
{
public:
    /** Lists an entry in its pack, "User" if that is nameless, and in "All". Returns true when the pack is new.
        An entry that is there already, by its id or else by its name, changes only with `replace`.
    */
    bool addPresetResultToPack (const juce::String& packName, const juce::ValueTree& entry, bool replace);

    /** Adds a pack, or lays the record's properties over those it has. Packs are told apart by the proper form of their names. */
    void addPackResult (const juce::ValueTree& record);

    /** The same for a pack that is listed; any other is ignored. */
    void updatePack (const juce::ValueTree& record);

    enum class EntryKind
    {
        preset,
        clip
    };

    /** Returns whether any entry had that id. */
    bool setOwned (EntryKind, int id);

    //==============================================================================
    int getNumPacks() const;
    int getNumEntries (int pack) const;

    /** Invalid at a position that holds nothing. */
    juce::ValueTree getPack (int pack) const;
    juce::ValueTree getEntry (int pack, int entry) const;

    /** Grows with every change. */
    int getRevision() const noexcept { return revision; }

    /** Tells a search that is still running that nobody looks any more. */
    std::atomic<bool> isAbandoned { false };

private:
    struct Pack
    {
        std::optional<size_t> find (const juce::ValueTree& entry) const;

        juce::ValueTree record;
        std::vector<juce::ValueTree> entries;
        std::map<int, size_t> byId;
        std::multimap<juce::String, size_t> byName;
    };

    Pack& findOrAddPack (const juce::String& name);
    void list (Pack&, const juce::ValueTree& entry, bool replace);

    mutable juce::CriticalSection searchLock; // Nothing else is waited for while this is held.
    std::vector<Pack> packs;
    std::map<juce::String, size_t> packsByName;
    std::atomic<int> revision { 0 };
};
} // namespace tessarel
