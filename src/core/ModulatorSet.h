#pragma once

#include "mods/AutoMod.h"

namespace tessarel
{
class InternalPlugin;

/** A processor's modulators: the slots of its rack, of which there is always at least one, and its meta knobs.

    The audio thread calls processWorkingMods(), for a processor whose flag says that it has some, and never waits for the rest,
    which belongs to the message thread, or to the load thread while that has it locked. It sends a change message when either
    list changes.
*/
class ModulatorSet final : public juce::ChangeBroadcaster
{
public:
    using List = std::vector<AutoMod::Ptr>;

    explicit ModulatorSet (InternalPlugin&);

    List getMods() const { return lists.read()->mods; }
    List getMetaMods() const { return lists.read()->metaMods; }

    /** The slot that holds `mod`, or -1. */
    int indexOf (const AutoMod* mod) const;

    AutoMod::Ptr addMod (AutoMod::MOD_TYPE);
    AutoMod::Ptr addMetaMod();

    /** The user's choice of a kind for a slot. Leaves a built-in modulator, or one of that kind; meta and MIDI give an empty slot. */
    void setMod (int index, AutoMod::MOD_TYPE);

    /** Puts a modulator that the caller has made into a slot, or after the last one. */
    void putMod (int index, AutoMod::Ptr);

    /** Leaves a built-in modulator. The only slot is emptied instead. */
    void removeMod (int index);

    /** The modulator of that kind that was made for, or is linked to, the parameter's value. Failing that, one is linked to it. */
    AutoMod::Ptr getOrCreateModFor (AutoMod::MOD_TYPE, MidiParam&);

    void removeModLinksForParamRange (int firstIndex, int count);

    //==============================================================================
    /** Any thread. While on, gestures on the processor's parameters are recorded into step sequences. */
    void setRecordMods (bool) noexcept;
    bool isRecordingMods() const noexcept { return recordMods; }
    void gestureStarted (MidiParam&);

    //==============================================================================
    /** Audio thread. Runs the working modulators for one block of the processor's input, and moves their targets. */
    void processWorkingMods (const juce::AudioBuffer<float>& input, const juce::MidiBuffer&);

    /** Offers a key to the modulators' own parameters, and returns whether any took it. */
    bool handleLearntKey (const juce::KeyPress&, bool isDown);

    //==============================================================================
    /** In a child of the processor's state node. A session also keeps what the modulators' parameters have learnt. Saving is safe on
        any thread but the audio thread.
    */
    void save (juce::ValueTree stateNode, bool forSession) const;
    void load (const juce::ValueTree& stateNode);

    /** Makes the loaded links into the chain's slots, once those have been built. Until then they are kept, and saved, as they were. */
    void resolveSlotLinks();

private:
    struct Lists
    {
        List mods, metaMods;
        std::vector<AutoMod*> working; ///< Those of both lists whose kind is not the empty one, meta modulators first.
    };

    struct PendingLink
    {
        AutoMod::Ptr mod;
        juce::String owner;
        int paramIndex;
        float amount;
    };

    /** Parameters that a saved link can name, by this name and an index. */
    struct TargetGroup
    {
        juce::String owner;
        std::vector<MidiParam*> params;
    };

    template <typename Use>
    void forEachMod (Use&& use) const
    {
        const auto all = lists.read();

        for (const auto* list : { &all->metaMods, &all->mods })
            for (const auto& mod : *list)
                use (*mod);
    }

    void editLists (const std::function<void (Lists&)>&);
    AutoMod::Ptr provideMod (AutoMod::MOD_TYPE);
    static int placeOf (int index, bool isMeta);

    std::vector<TargetGroup> getTargetGroups() const;
    void saveLinks (const AutoMod&, juce::ValueTree& node, const std::vector<TargetGroup>&) const;
    List loadList (const List& present, const juce::ValueTree& stateNode, bool isMetaList);
    bool isExposed (const AutoMod&) const;
    void makePendingLinks (bool slotsAreReady);
    void loadMod (AutoMod&, const juce::ValueTree& entry, const juce::ValueTree& stateNode);

    // Side by side, since every block of the processor with working modulators reads them.
    InternalPlugin& processor;
    Published<Lists> lists;
    Published<std::vector<PendingLink>> pendingLinks;
    std::atomic<bool> recordMods { false };
};
} // namespace tessarel
