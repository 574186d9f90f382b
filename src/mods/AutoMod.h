#pragma once

#include "mods/ModContext.h"
#include "mods/ModLink.h"
#include "params/ObjectWithParamArray.h"
#include "support/LockFreeQueue.h"

namespace tessarel
{
/** The base of every modulator, and by itself an empty slot.

    Once per block the audio thread calls process() on each of a processor's modulators and then commit() on each; it never waits for
    anything else here. Links and settings may be changed meanwhile from the message and load threads.
*/
class AutoMod : public juce::ReferenceCountedObject,
                public RealtimeChangeBroadcaster,
                public ObjectWithParamArray
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<AutoMod>;

    /** The numbers are stored in presets. */
    enum MOD_TYPE : int
    {
        emptyMod = 0,
        lfoMod = 1,
        envFollMod = 2,
        adsrMod = 3,
        seqMod = 4,
        metaMod = 5,
        curveMod = 6,
        midiMod = 7
    };

    /** What the audio thread publishes for displays after each block. */
    struct ModState
    {
        std::atomic<float> output { 0.0f };      ///< -1..1
        std::atomic<float> inputLevel { 0.0f };  ///< Follower and ADSR: linear.
        std::atomic<float> mappedLevel { 0.0f }; ///< Follower: the input level in its window, 0..1.
        std::atomic<float> envelope { 0.0f };    ///< Follower and ADSR: 0..1.
        std::atomic<int> stage { 0 };            ///< ADSR: an ADSRMod::Stage.
        std::atomic<float> msInStage { 0.0f };   ///< ADSR.
    };

    AutoMod() : AutoMod (emptyMod) {}
    ~AutoMod() override;

    /** A modulator of that kind; an empty one for an unknown number. */
    static Ptr create (int kind);

    const MOD_TYPE kind;

    /** Follows from the modulator's place in its processor's lists, so that a stored list comes back in the same colours.
        Message thread; the audio thread sees only the copies that links keep.
    */
    juce::Colour colour;

    /** The colour of a place: 2i for entry i of the modulators, 2i + 1 for entry i of the meta modulators. */
    static juce::Colour colourOfPlace (int place);
    /** Before the modulator's links are made. */
    void takeColourOfPlace (int place);

    /** Set by a processor on a modulator that is part of itself. It is then never replaced, cleared or taken for another parameter. */
    std::atomic<bool> builtIn { false };

    MidiParam& sync;     ///< "Sync": times are beat divisions, and cycles are locked to the play head.
    MidiParam& range;    ///< "Range": off is bipolar, on is unipolar.
    MidiParam& loopMode; ///< "Loop Mode"

    bool isEnabled() const noexcept { return enabled; }

    /** Sends the change message. Switching off takes the modulation away at once. */
    void setEnabled (bool);

    /** Sets "Sync" and moves the times over. When the parameter is set by other means, the times follow within a display frame. */
    void setSynced (bool);

    /** The user's name for it, or else its kind's. */
    juce::String getName() const;
    void setUserName (const juce::String&);

    /** Message thread. Defined with the rack; the caller owns the editor, which is null for a kind that has none. */
    juce::Component* getEditor();
    juce::Path getIcon() const;

    //==============================================================================
    std::vector<ModLink::Ptr> getLinks() const { return *links.read(); }

    /** The first link whose target shares the value of `param`, or null. */
    ModLink::Ptr findLink (const MidiParam& param) const;

    /** Always appends: two links to one target add up. */
    ModLink::Ptr addModLink (MidiParam& target, float amount = 1.0f);

    /** The targets are back at their own values when these return. */
    void removeModLink (const ModLink::Ptr&);
    void removeModLinksIf (const std::function<bool (const ModLink&)>&);
    void clearModLinks();

    /** The parameter that the modulator was made for, which it remembers even if the link is removed. */
    void setIntendedTarget (MidiParam&);
    bool isIntendedFor (const MidiParam&) const;
    bool hasIntendedTarget() const noexcept { return *intendedTarget.read() != nullptr; }

    //==============================================================================
    /** Audio thread. Works out the block's output and hands it to the links. */
    void process (const ModContext&);

    /** Audio thread. Makes the targets take up the new sums of the last process(), if it moved them: mostly it did not. */
    void commit()
    {
        if (std::exchange (offsetsMoved, false))
            commitLinks();
    }

    const ModState& getState() const noexcept { return state; }
    float getOutput() const noexcept { return state.output; }

    /** Message thread. The last two seconds of output, oldest first. */
    juce::Array<float> getLatestData();

    //==============================================================================
    /** Settings and parameters. Links need the whole processor to name their targets, so its ModulatorSet saves them. */
    virtual void saveScene (juce::ValueTree node) const;

    /** Updates the modulator in place, and sends the change message. */
    void loadScene (const juce::ValueTree& node);

protected:
    explicit AutoMod (MOD_TYPE);

    /** For a kind whose parameters wear the modulator's colour. */
    virtual void colourChanged() {}

    /** Audio thread. The output for this block. */
    virtual float render (const ModContext&) { return 0.0f; }
    virtual void loadOwnScene (const juce::ValueTree&) {}

    /** Audio thread. Called in place of render() while the modulator is off. */
    virtual void rest() {}

    /** Appends a parameter in "ms" or "Hz" that "Sync" moves to beat divisions. */
    MidiParam& addTimeParam (ParamSpec);

    /** Makes the modulator send its change message whenever a parameter changes. */
    void announceParamChanges();

    /** Has every change of the parameters there are now counted, for paramsHaveMoved(). A kind calls it once it has them all. */
    void countParamChanges() noexcept;

    /** Audio thread, for a kind that counts its parameters' changes: whether any value, scale or unit of theirs may have moved since
        the last call that said so. The first call says so. While it says not, what was read of them last still holds.
    */
    bool paramsHaveMoved() noexcept
    {
        const auto count = counts->params.load (std::memory_order_acquire);
        return std::exchange (paramChangesSeen, count) != count;
    }

    bool isSynced() const noexcept { return sync.getParamValue() >= 0.5f; }

    /** Bring a signal of 0..1, or of -1..1, to what "Range" asks for. */
    float fromUnipolar (float signal) const noexcept { return isUnipolar() ? signal : 2 * signal - 1; }
    float fromBipolar (float signal) const noexcept { return fromBipolar (signal, isUnipolar()); }
    static float fromBipolar (float signal, bool toUnipolar) noexcept { return toUnipolar ? (signal + 1) / 2 : signal; }

    bool isUnipolar() const noexcept { return range.getParamValue() >= 0.5f; }

    /** Audio thread. Calls `use (MidiParam&)` on the target of the first link, if there is one. */
    template <typename Use>
    void visitFirstTarget (Use&& use) const
    {
        if (const auto all = links.read(); ! all->empty())
            all->front()->visitTarget (use);
    }

private:
    static constexpr int historyLength = 200;
    static constexpr double historyIntervalSeconds = 0.01;

    /** A member rather than a base, so that it stays whole while a subclass is being destroyed. */
    struct ParamListener final : MidiParam::Listener
    {
        explicit ParamListener (AutoMod& mod) : owner (mod) {}

        void parameterValueChanged (int, float) override;
        void parameterGestureChanged (int, bool) override {}

        AutoMod& owner;
    };

    void followSyncSwitch();
    void setLinkOffsets (float output);
    void commitLinks();
    void feedDisplay (double blockSeconds, float output);

    /** Both counts in one place, which the audio thread reads in every block. The links share it, and may outlive the modulator. */
    struct EditCounts
    {
        std::atomic<juce::uint32> links { 0 };  ///< Of the links, their amounts and their offsets.
        std::atomic<juce::uint32> params { 0 }; ///< Of the parameters, once countParamChanges() has been called.
    };

    Published<juce::String> userName;
    Published<std::vector<ModLink::Ptr>> links;
    const std::shared_ptr<EditCounts> edits = std::make_shared<EditCounts>();
    const ModLink::EditCount linkEdits { edits, &edits->links };
    Published<ModLink::Ptr> intendedTarget; ///< Silent: only a safe way to hold the parameter.

    std::vector<MidiParam*> timeParams;
    std::mutex syncLock;
    bool timesAreSynced = false;

    LockFreeQueue displayQueue { historyLength + 1 };
    std::array<float, historyLength> history {};
    int historyIndex = 0;

    ParamListener paramListener { *this };
    DeferredCall syncFollower { [this] { followSyncSwitch(); } };

    // What the audio thread touches in every block lies together at the end, where a kind's own such state follows: a chain runs
    // many modulators in each block, and every line of a modulator that it reads is one more for the cache to fetch.
protected:
    ModState state;
    std::atomic<double> measureSeconds { ModTransport().getMeasureSeconds() };

private:
    const EditCounts* const counts = edits.get();
    double secondsSinceDisplay = 0;
    juce::uint32 linkEditsApplied = ~0u; ///< What the links were last given.
    juce::uint32 paramChangesSeen = ~0u;
    float outputApplied = 0.0f;
    bool offsetsMoved = false;
    std::atomic<bool> enabled { true };

    JUCE_DECLARE_WEAK_REFERENCEABLE (AutoMod)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoMod)
};
} // namespace tessarel
