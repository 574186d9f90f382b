#pragma once

#include "core/AudioNode.h"
#include "core/EffectTable.h"
#include "core/ModulatorSet.h"
#include "core/MySharedData.h"
#include "params/ObjectWithParamArray.h"

namespace tessarel
{
class API_Adaptor;
class EffectChain;
class EffectsHost;
class ProcessingFrame;
class StateLoader;

/** The base of every processor: the product, each internal effect, and the processors that effects embed.

    A subclass adds its parameters and calls initParams() in its constructor, and fills the two hooks that end in
    `_internal`. The base wraps those in the processing frame (see ProcessingFrame) and saves and restores the state
    (see StateLoader). The one processor that the host talks to is the master: it also owns the effect chain.

    Make and delete processors on the message thread, or with it locked.
*/
class InternalPlugin : public juce::AudioPluginInstance,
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
    const juce::SharedResourcePointer<MySharedData> sharedData;
    const INTERNAL_PLUGIN_TYPE pluginType;

    AudioNode inputNode { "in" }, outputNode { "out" };

    /** These are not among the processor's own parameters, which usually begin with links to the first two. */
    ObjectWithParamArray builtInParams;
    MidiParam &enabledParam, &mixParam, &liveParam, &gainParam, &armToRecParam;

    /** For an oscilloscope. The subclass decides what it shows. */
    const LockFreeQueue::Ptr scopeQueue { new LockFreeQueue() };

    /** Notes played on it join the MIDI of the next block. */
    juce::MidiKeyboardState keyboardState;

    const std::unique_ptr<API_Adaptor> apiAdaptor;

    std::atomic<bool> loadDefaultPreset { true }; ///< Owners clear it on the processors they embed.
    std::atomic<bool> appliesOwnMix { false };    ///< Runs the dry/wet stage, which is otherwise only the master's.
    std::atomic<bool> isChainChild { false };     ///< Set by a chain slot. Runs the modulators, as the master does.
    std::atomic<bool> syncToHost { true };        ///< When off, the shared play head runs at its own tempo.

    //==============================================================================
    void setAsMasterProcessor (bool);
    bool isMasterProcessor() const noexcept { return isMaster; }

    /** The master that this processor was made for; null for a master itself. */
    juce::WeakReference<InternalPlugin> masterProcessor;

    /** Null unless this is a master. Defined in host/. */
    EffectsHost* getEffectsHost() const noexcept;
    virtual bool loadEffect (std::unique_ptr<juce::PluginDescription>);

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
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioPluginInstance::processBlock;
    using AudioPluginInstance::processBlockBypassed;

    /** The dry/wet stage, for an owner to run on the block that this processor has just processed. */
    void mixToBuffer (juce::AudioBuffer<float>&);

    /** Ignores null. */
    void setPlayHead (juce::AudioPlayHead*) override;

    /** What prepareToPlay_internal() was given: on a master that oversamples, twice the host's. 0 until then. Any thread. */
    double getProcessingRate() const noexcept;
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

    /** Any thread. Saving means saving a preset: a host's autosave must change nothing. */
    virtual bool isLoading() const;
    virtual bool isSaving() const { return savingPreset; }
    bool isLoadingOrSaving() const { return isLoading() || isSaving(); }

    /** Guards the three trees. */
    juce::CriticalSection storeLock;
    juce::ValueTree meta { "meta" };        ///< What is known about the current preset.
    juce::ValueTree state { "state" };      ///< As last loaded. Its properties travel with every saved state.
    juce::ValueTree savedState { "state" }; ///< As the current preset has it.

    juce::String getCurrentPresetName() const;
    juce::var getPresetProperty (const juce::Identifier&, const juce::var& fallback = {}) const;
    void setPresetProperty (const juce::Identifier&, const juce::var&);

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

    /** The processor's own view, owned by the caller, and the window around it. Null when it has none. */
    virtual juce::Component* createNativeUI() { return nullptr; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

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

protected:
    /** Reserve everything here: no block will be longer than `blockSize`, or empty. */
    virtual void prepareToPlay_internal (double sampleRate, int blockSize) = 0;

    /** Audio thread. The block has 1, 2 or 4 channels. */
    virtual void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) = 0;

    /** Called before stored values go into the parameters. */
    virtual void aboutToLoadParams() {}

private:
    friend class ModulatorSet;
    friend class ProcessingFrame;
    friend class StateLoader;

    void adoptState (const juce::ValueTree& node);
    void loadOwnSettings();
    void saveOwnSettings();

    std::atomic<bool> isMaster { false }, savingPreset { false };
    std::atomic<bool> presetRequested { false }; ///< A preset or a state has been asked for, so the default preset is not wanted.
    bool hasPinged = false;
    juce::ValueTree masterSettings;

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
