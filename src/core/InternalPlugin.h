#pragma once

#include "core/AudioNode.h"
#include "core/EffectTable.h"
#include "core/ModulatorSet.h"
#include "core/MySharedData.h"
#include "params/ObjectWithParamArray.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
class EffectChain;
class EffectsHost;
class PresetIndex;
class PresetSearcher;
class PresetTriggers;
class Preset_Scanner;
class ProcessingFrame;
class StateLoader;

/** The base of every processor: the product, each internal effect, and the processors that effects embed.

    A subclass adds its parameters and calls initParams() in its constructor, and fills the two hooks that end in
    `_internal`. The base wraps those in the processing frame (see ProcessingFrame) and saves and restores the state
    (see StateLoader). The one processor that the host talks to is the master: it also owns the effect chain.

    Make and delete processors on the message thread, or with it locked.
*/
class alignas (64) InternalPlugin : public juce::AudioPluginInstance,
                                    public RealtimeChangeBroadcaster,
                                    public juce::ChangeListener,
                                    public juce::AudioProcessorParameter::Listener,
                                    public ObjectWithParamArray
{
public:
    /** A stereo input "In" and a stereo output "Out". */
    static BusesProperties stereoBuses();

    explicit InternalPlugin (INTERNAL_PLUGIN_TYPE = -1, const BusesProperties& = stereoBuses());
    ~InternalPlugin() override;

    /** Null for a type that the effect table lacks. */
    static std::unique_ptr<InternalPlugin> CreatePluginInstance (INTERNAL_PLUGIN_TYPE);

    /** Registers the parameters added since the last call with the host, and listens to them. */
    void initParams();

    //==============================================================================
    // What every block reads of a processor comes first, in one cache line with the head of its input node (the class is aligned
    // to a line for this): the flags, the shared data and the node.
    std::atomic<bool> loadDefaultPreset { true }; ///< Owners clear it on the processors they embed.
    std::atomic<bool> appliesOwnMix { false };    ///< Runs the dry/wet stage, which is otherwise only the master's.
    std::atomic<bool> isChainChild { false };     ///< Set by a chain slot. Runs the modulators, as the master does.
    std::atomic<bool> isMixedByOwner { false };   ///< Set by an owner that calls mixToBuffer() after each block.
    std::atomic<bool> syncToHost { true };        ///< When off, the shared play head runs at its own tempo.

private:
    std::atomic<bool> isMaster { false }, presetRequested { false }, loadingState { false };
    /** Kept by the modulators: whether a block has any of them to run. Most processors have only an empty slot, whose links never
        move; beside the flags, which every block reads anyway, this spares such a block the modulators' lists and the call.
    */
    std::atomic<bool> hasWorkingMods { false };
    bool embedsProcessors = false; ///< Its isLoading() asks those too.

public:
    const juce::SharedResourcePointer<MySharedData> sharedData;

    AudioNode inputNode { "in" }, outputNode { "out" };
    const INTERNAL_PLUGIN_TYPE pluginType;

    /** These are not among the processor's own parameters, which usually begin with links to the first two. */
    ObjectWithParamArray builtInParams;
    MidiParam &enabledParam, &mixParam, &liveParam, &gainParam, &armToRecParam;
    /** The name of `enabledParam`, by which hosts and stored states know it; people read its display name, "Enabled". */
    static constexpr const char* enabledParamName = "intPlugEnabled";

    /** For an oscilloscope. The subclass decides what it shows. */
    const LockFreeQueue::Ptr scopeQueue { new LockFreeQueue() };

    /** Notes played on it join the MIDI of the next block. */
    juce::MidiKeyboardState keyboardState;

    const std::unique_ptr<API_Adaptor> apiAdaptor;

    /** Whether the first block should bring the "Default" preset, which is not wanted once a preset or a state has been asked for. */
    bool wantsDefaultPreset() const noexcept { return loadDefaultPreset && ! presetRequested; }

    //==============================================================================
    void setAsMasterProcessor (bool);
    bool isMasterProcessor() const noexcept { return isMaster; }

    /** The master that this processor was made for; null for a master itself. */
    juce::WeakReference<InternalPlugin> masterProcessor;

    /** Null unless this is a master. Defined in host/. */
    EffectsHost* getEffectsHost() const noexcept;
    virtual bool loadEffect (std::unique_ptr<juce::PluginDescription>);

    /** Message thread. Offers a press or a release of a key to every parameter that a view of this processor may show: its own, the
        built-in ones, its modulators' and its nodes', and on a master every parameter of the chain. Returns whether one took it.
    */
    bool offerLearntKey (const juce::KeyPress&, bool isDown);

    /** Sends the usage ping, if this is a master that has not yet done so. */
    void PingUsageStats();

    //==============================================================================
    /** They run on the master and in chain slots, before the processor's own processing. See ModulatorSet for each operation. */
    ModulatorSet modulators { *this };

    AutoMod::Ptr addMod (AutoMod::MOD_TYPE kind) { return modulators.addMod (kind); }
    AutoMod::Ptr addMetaMod() { return modulators.addMetaMod(); }
    void setMod (int index, AutoMod::MOD_TYPE kind) { modulators.setMod (index, kind); }
    void removeMod (int index) { modulators.removeMod (index); }
    AutoMod::Ptr getOrCreateModFor (AutoMod::MOD_TYPE kind, MidiParam& target) { return modulators.getOrCreateModFor (kind, target); }
    void removeModLinksForParamRange (int firstIndex, int count) { modulators.removeModLinksForParamRange (firstIndex, count); }
    void setRecordMods (bool shouldRecord) noexcept { modulators.setRecordMods (shouldRecord); }
    bool isRecordingMods() const noexcept { return modulators.isRecordingMods(); }

    //==============================================================================
    void prepareToPlay (double sampleRate, int blockSize) final;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) final;
    /** Passes the input, late by the reported latency, so that the host's compensation still holds. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) final;
    using AudioPluginInstance::processBlock;
    using AudioPluginInstance::processBlockBypassed;

    /** What processBlock() hands each block to. An owner that keeps this beside its other pointers to the processor spares a block
        the look at the processor's own.
    */
    ProcessingFrame& getFrame() const noexcept { return *frame; }

    /** The dry/wet stage, for an owner to run on the block that this processor has just processed. Only an owner that set
        isMixedByOwner finds the dry signal kept for it; for any other the block stays as it is.
    */
    void mixToBuffer (juce::AudioBuffer<float>&);

    /** Ignores null. */
    void setPlayHead (juce::AudioPlayHead*) override;

    /** What prepareToPlay_internal() was given: on a master that oversamples, twice the host's. 0 until then. Any thread. */
    double getProcessingRate() const noexcept;

    /** The millisecond counter, read once for all the processors of the host's block that this thread is in: see
        ProcessingFrame::getBlockTime().
    */
    static juce::uint32 getBlockTime() noexcept;
    int getProcessingBlockSize() const noexcept;

    /** The share of its own duration that the master's last block took. */
    float getCpuLoad() const noexcept;

    //==============================================================================
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int numBytes) override;

    /** The state as a tree typed by the plug ID; while a load is under way, the state being loaded. */
    juce::ValueTree SaveStateNode (bool forSession);

    /** Restores the state held by a child of `tree`, after fading out if audio is running. Returns false if there is none. */
    bool LoadStateNode (juce::ValueTree tree, bool forSession);

    /** For processors inside others. The load takes the node's properties as the metadata, and is complete on return. */
    void saveToTree (juce::ValueTree node);
    void loadFromTree (const juce::ValueTree& node);

    /** What a subclass keeps beside its parameters, which are restored first. No block is processed during a load.
        saveScene() runs on any thread but the audio thread, while blocks go on.
    */
    virtual void saveScene (juce::ValueTree) {}
    virtual void loadScene (juce::ValueTree) {}

    /** Any thread. Saving means saving a preset: a host's autosave must change nothing. (isLoading() is further down.) */
    virtual bool isSaving() const { return savingPreset; }
    bool isLoadingOrSaving() const { return isLoading() || isSaving(); }

    /** Guards the three trees. It is taken before the library's lock, never inside it. */
    juce::CriticalSection storeLock;
    juce::ValueTree meta { "meta" };        ///< What is known about the current preset.
    juce::ValueTree state { "state" };      ///< As last loaded. Its properties travel with every saved state.
    juce::ValueTree savedState { "state" }; ///< As the current preset has it.

    juce::String getCurrentPresetName() const;
    juce::var getPresetProperty (const juce::Identifier&, const juce::var& fallback = {}) const;
    void setPresetProperty (const juce::Identifier&, const juce::var&);

    //==============================================================================
    // Preset files. Loading and saving belong to the message thread; any thread but the audio thread may ask the rest.

    static constexpr auto defaultPresetName = "Default";

    /** Returns true when a state has been handed to the loader. A preset without a file is downloaded, and loaded when it
        arrives. Without `force` the current preset is not loaded again.
    */
    bool loadPreset (const juce::String& name, bool force);

    /** By position in getPresetsList(). Stepping wraps, and skips the names whose file has gone. */
    void setPreset (int index);
    void nextPreset() { stepThroughPresets (1); }
    void prevPreset() { stepThroughPresets (-1); }

    /** Goes back to the current preset's file, and loads the service's copy of it once that has arrived. */
    virtual void refreshPreset();

    /** Asks the service for the file, unless this is the preset that any processor of the process asked for last. */
    void downloadPreset (const juce::String& name);

    /** As the process started: no preset has been asked for. For tests, many of which run in one process. */
    static void forgetLastDownloadAttempt();

    /** Message thread. Whether a parameter, a preset property or the part of the scene that sceneDiffersFrom() looks at differs from
        `savedState`. It compares again only once something of the kind has changed somewhere (SettingChanges).
    */
    bool isPresetModified() const;

    /** Whether the parameters' values and quantisation differ from those of a state node that a preset stored: for an effect in a
        chain slot, whose scene is its own affair.
    */
    bool settingsDifferFrom (const juce::ValueTree& storedState) const;

    /** Keeps the sound but forgets which preset it was. */
    void newProgram();
    void clearMetaAndState();

    /** Returns the file written. No file while loading or without a name; nor on failure, which it reports to the user. */
    juce::File saveCurrentPreset();

    /** Lists and indexes a file, and moves it into its pack if it lies in none. Returns where it is; no file if it is no preset. */
    juce::File addPreset (const juce::File&);
    void refreshPresetFromFile (const juce::String& name);
    void removePreset (const juce::String& name);
    void renamePreset (const juce::String& oldName, const juce::File& newFile);

    /** No file when there is none. */
    juce::File getPresetFile (const juce::String& name) const;
    static juce::ValueTree loadPresetXml (const juce::File&);

    juce::StringArray getPresetsList() const;
    void addToPresetsList (const juce::StringArray& names);
    juce::StringArray getPresetPacks() const;
    juce::StringArray getPresetsInPack (const juce::String& pack) const;

    /** Message thread. They are kept in the per-product settings. */
    juce::String getFavorite (int slot) const;
    void setFavorite (int slot, const juce::String& name);
    void setCurrentAsFavorite (int slot) { setFavorite (slot, getCurrentPresetName()); }

    /** In live mode "Enabled" is on only while it is held. */
    void setLiveMode (bool live);

    //==============================================================================
    // The preset index (see PresetIndex). Hold the library's lock to use one of its trees.

    juce::ValueTree getPresetsTree() const;
    void setPresetsTree (juce::ValueTree);

    /** A preset's entry, and its "asset" child. Both are made if they are missing. */
    juce::ValueTree getMetaForPreset (const juce::String& name);
    juce::ValueTree getAssetForPreset (const juce::String& name);

    /** A record is authoritative when it comes from the service or the save panel, and not from a file. */
    void updateLibraryMeta (const juce::ValueTree& record, bool authoritative);
    void copyPresetMeta (const juce::ValueTree& source, juce::ValueTree target);

    /** Reads the preset folders in the background. A change message follows if that finds anything new. */
    void refreshPresetsTree();
    bool isRefreshingPresets();

    void getPresetsMatching (const SearchParameters&, juce::ValueTree results);
    void checkOnlineForPresets();
    void searchForPresets (const juce::ValueTree& query);

    /** A copy of the pack records that this processor has received. Has the library look up every pack in the index. */
    juce::ValueTree getPackTree();

    /** Message thread. Starts one of Preset_Scanner's jobs, by its number. */
    void launchPresetScanner (int job);
    bool isPresetScannerRunning() const;

    //==============================================================================
    // The current preset's metadata and audio asset. Any thread but the audio thread.

    /** `meta` itself, and its "asset" child: hold storeLock to change them. */
    juce::ValueTree getCurrentMetadata() const;
    juce::ValueTree getAssetMetaData();

    juce::ValueTree copyCurrentMetadata() const;
    void setMetadata (const juce::ValueTree& preset);
    virtual juce::String getCurrentPresetDebug() const;

    /** Asks the service for the preset's record, on a master only, or for its asset's. */
    void refreshPresetMeta (bool synchronous);
    void refreshAssetMeta (bool synchronous);

    virtual bool isPresetOwned() const;
    virtual void setPresetOwned (bool);
    bool purchaseCurrentPreset(); ///< Message thread. Blocks.

    /** -1, an empty URL and no file when the preset has no asset. */
    int getAssetId() const;
    juce::URL getAssetURL();
    juce::File getAssetFile();

    virtual bool isAssetOwned();
    virtual void setAssetOwned (bool);

    /** Records an asset in the library. If it is the current one, or there is none, or with `force`, it also goes into the
        metadata and its audio is fetched.
    */
    void addAssetMetaData (const juce::ValueTree& asset, bool force);

    /** Message thread. Handles and removes the replies that apiAdaptor holds, and passes them on to the two hooks. */
    void APIAdaptorFinished();
    virtual void APIResponseReceived (const API_Adaptor::Response&) {}
    virtual void APIFileReceived (const API_Adaptor::Response&) {}

    //==============================================================================
    /** The per-product settings, which all processors of this name share. */
    juce::ValueTree getSettings() const { return sharedData->getSettingsFor (getName()); }
    void setSetting (const juce::Identifier&, const juce::var&);

    //==============================================================================
    const juce::String getName() const override { return "Plugin"; }
    juce::String getPlugID() const;
    float getPlugVersion() const;
    void fillInPluginDescription (juce::PluginDescription&) const override;
    juce::String getParamSectionName() const override { return getName(); }

    /** The processor's own view, owned by the caller, and the window around it (defined in shell/). Null when it has none. */
    virtual juce::Component* createNativeUI() { return nullptr; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    virtual void uploadAssets (bool /*isAdmin*/) {}
    virtual void openAssetFile (const juce::String& /*path*/) {}

    bool isBusesLayoutSupported (const BusesLayout&) const override;
    double getTailLengthSeconds() const override { return 1.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    //==============================================================================
    /** On the thread that made the change, which may be the audio thread. Overrides call these first. */
    void parameterValueChanged (int /*index*/, float /*normalised*/) override {}
    void parameterGestureChanged (int index, bool isStarting) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Any thread. A chain slot asks this in every block, just before the block itself, and the flags that it reads are those
        that the block reads first.
    */
    bool isLoading() const;

protected:
    /** A processor that embeds others calls this as it is made, and then isLoading() asks embeddedIsLoading() too. */
    void noteEmbeddedProcessors() noexcept { embedsProcessors = true; }
    virtual bool embeddedIsLoading() const { return false; }

    /** Audio thread. The block has 1, 2 or 4 channels. */
    virtual void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) = 0;

    /** Reserve everything here: no block will be longer than `blockSize`, or empty. */
    virtual void prepareToPlay_internal (double sampleRate, int blockSize) = 0;

    /** For a host's state this runs at once, on the host's thread, and the scene follows after the fade. */
    virtual void loadOwnParams (const juce::ValueTree& node) { loadParams (node); }

    /** The parameters as a preset holds them once its scene is written, for telling whether the sound has changed since. */
    virtual void savePresetParams (juce::ValueTree node) const { saveParams (node, false); }

    /** Message thread. Whether the scene differs from that of a stored state in what the user sets; the base looks at no scene. */
    virtual bool sceneDiffersFrom (const juce::ValueTree& /*storedState*/) const { return false; }

private:
    friend class ModulatorSet;
    friend class PresetTriggers;
    friend class Preset_Scanner;
    friend class ProcessingFrame;
    friend class StateLoader;

    void adoptState (const juce::ValueTree& node);
    void followLoadedPreset();
    void loadOwnSettings();
    void saveOwnSettings();

    PresetIndex& getPresetIndex() const;
    PresetSearcher& getPresetSearcher();
    juce::var getIndexProperty (const juce::String& presetName, const juce::Identifier& key) const;

    bool applyPreset (const juce::ValueTree& preset);
    juce::ValueTree capturePreset();
    bool checkPresetVersion (const juce::ValueTree& preset);
    void stepThroughPresets (int steps);
    void setPendingPreset (const juce::String& name);
    void announceProgramChange();

    void handleReply (const API_Adaptor::Response&);
    void handleDownload (const API_Adaptor::Response&);
    void handlePresetRecord (const API_Adaptor::Response&);
    void handlePurchase (const API_Adaptor::Response&);
    void storePackRecord (const juce::ValueTree&);
    void replaceAssetRecord (const juce::ValueTree&);

    bool differsFromSavedState() const;

    struct MarkCheck
    {
        std::uint32_t changes; ///< SettingChanges::get() when it was made.
        bool isModified;
    };

    mutable std::optional<MarkCheck> markCheck; ///< Message thread.
    std::atomic<bool> savingPreset { false };
    bool hasPinged = false;
    juce::ValueTree masterSettings;

    // Under storeLock.
    juce::String pendingPresetName; ///< The preset to load when its download arrives.
    juce::ValueTree packsTree { "packs" };
    mutable std::unique_ptr<PresetIndex> presetIndex;
    std::unique_ptr<PresetSearcher> presetSearcher;

    std::unique_ptr<Preset_Scanner> presetScanner;
    std::unique_ptr<PresetTriggers> presetTriggers;

    const std::unique_ptr<ProcessingFrame> frame;
    const std::unique_ptr<StateLoader> loader;
    std::unique_ptr<EffectChain> chain;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InternalPlugin)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPlugin)
};

/** While it exists, processors made on this thread belong to `master`. */
class MasterPluginScope
{
public:
    explicit MasterPluginScope (InternalPlugin* master) noexcept;
    ~MasterPluginScope();

    static InternalPlugin* getActiveMaster() noexcept;

private:
    InternalPlugin* const previous;

    JUCE_DECLARE_NON_COPYABLE (MasterPluginScope)
};
} // namespace tessarel
