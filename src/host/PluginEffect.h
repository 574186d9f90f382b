#pragma once

#include "host/Declicker.h"
#include "host/HostedProcessor.h"
#include "support/AudioGuard.h"

namespace tessarel
{
class EffectsHost;

/** The processing side of a chain slot: it runs the hosted processor on a copy of the block and blends the result in.

    Its parameter array holds a proxy for each parameter of the hosted processor, so that any of those can be shown, learnt
    and modulated as a MidiParam. Its node only meters.

    A processor is built, prepared and given its state first, and the old one deleted afterwards: the audio thread waits only
    for the swap. Changes belong to the message thread; saving, preparing and the queries to any but the audio thread.
*/
class PluginEffect final : public juce::ReferenceCountedObject,
                           public AudioNode,
                           public RealtimeChangeBroadcaster,
                           public ObjectWithParamArray,
                           private juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginEffect>;

    static constexpr int numInitialProxies = 10;
    static constexpr auto pluginNameKey = "pluginName";

    explicit PluginEffect (EffectsHost&);
    ~PluginEffect() override;

    EffectsHost& host;

    /** While the slot hosts an internal effect these share their values with that effect's own. */
    MidiParam enabledParam, mixParam, liveParam;

    //==============================================================================
    /** Hosts a processor, starting from the slot node `stored` if that is valid. */
    void setPlugin (std::unique_ptr<juce::AudioPluginInstance>, const juce::ValueTree& stored = {});

    /** Hosts a plug-in of the known list, unless it is the hosted one. On failure it tells the user, keeps what it had and returns false.
     */
    bool loadPlugin (const juce::PluginDescription&, bool enable, const juce::ValueTree& stored = {});

    /** For the processor that the slot hosts, asked for again: it takes the slot node `stored` if that is valid, and otherwise
        an internal effect starts again from its "Default" preset. Either way the slot's parameters are linked afresh.
    */
    void refreshState (const juce::ValueTree& stored);

    void removePlugin();

    /** Message thread. Null while the slot is empty. */
    juce::AudioPluginInstance* getPlugin() const;
    InternalPlugin* getNativeEffect() const;

    bool isLoaded() const noexcept { return loaded; }
    bool isNativeEffect() const;
    bool isInstrument() const { return getLoadedPluginDesc().isInstrument; }
    int getUID() const { return getLoadedPluginDesc().uniqueId; }
    juce::PluginDescription getLoadedPluginDesc() const;
    juce::String getName() const;

    /** Any thread. The hosted internal effect is loading a state. */
    bool isLoading() const;

    /** The position in the chain, or -1. */
    int getIndex() const;
    bool hasCustomUI() const { return false; }

    ParameterValueObject::Ptr getParamAsValue (int index) override;
    juce::String getParamSectionName() const override { return getName(); }

    //==============================================================================
    void prepareToPlay (ProcessingFormat);
    void setPlayHead (juce::AudioPlayHead*);
    void processBlock (juce::AudioBuffer<float>&, const juce::MidiBuffer&);

    /** Any thread. How many samples the wet level takes to follow "Mix" and "enabled". */
    void setFadeSpeed (int samples) noexcept { fadeSamples = samples; }
    float getWetLevel() const noexcept { return wetLevel; }

    /** In Live mode a learnt key or message holds the slot on, where it would otherwise toggle it. */
    void setLiveMode (bool);

    /** Message thread. Offers a key to the slot's parameters, its node's and, for an internal effect, every parameter of the effect.
        Returns whether one of them took it.
    */
    bool offerLearntKey (const juce::KeyPress&, bool isDown);

    //==============================================================================
    void saveScene (juce::ValueTree node) const;

    /** Message thread. Whether the slot's parameters, or those of the internal effect that it hosts, are set otherwise than in the
        stored slot node. A hosted plug-in's own state is a block of its making, which many do not write back the same, and is not
        compared.
    */
    bool differsFromStored (const juce::ValueTree& node) const;

    /** What names the hosted plug-in in a stored chain; empty for none. */
    juce::String getIdentifier() const;

    /** Waits for the audio thread to leave the slot, trying every 100 ms. A thread that is asked to stop meanwhile gives up,
        and the slot stays as it was.
    */
    void loadScene (const juce::ValueTree& node);

    /** The learnt messages and keys, in place of the values: the slot's, and those of the internal effects that it has hosted. */
    void saveMap (juce::ValueTree node) const;
    void loadMap (const juce::ValueTree& node);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    HostedProcessor::Ptr getHosted() const;
    void install (std::unique_ptr<juce::AudioPluginInstance>, const juce::String& identifier, const juce::ValueTree& stored);
    void disconnectHosted();
    HostedProcessor::Ptr swapHosted (HostedProcessor::Ptr);
    void linkParameters();
    void loadSlotParams (const juce::ValueTree& node);
    void applyLiveMode();
    void refreshProxies();
    void blendInHosted (juce::AudioBuffer<float>&, const juce::MidiBuffer&);

    const juce::SharedResourcePointer<MySharedData> sharedData;
    mutable std::mutex pointerLock; ///< Held for a moment to copy `hosted`. Changing that takes both.

    // What every block reads of the slot comes together, from here on, in two cache lines: with short blocks that is a large part of a
    // block's work.
    alignas (64) HostedProcessor::Ptr hosted;
    std::atomic<bool> loaded { false };

    std::atomic<int> fadeSamples { 1000 };
    std::atomic<float> wetLevel { 0 };
    WetRamp wetRamp { 0 };
    Declicker declicker;

    /** "Enabled" and "Mix" as the audio thread last read them, read again only once their count of changes has moved. */
    struct SlotSettings
    {
        std::atomic<std::uint32_t> changes { 0 };
        std::uint32_t changesSeen = ~std::uint32_t {};
        bool isEnabled = false;
        float mixPosition = 0;
    } settings;

    AudioGuard slotLock; ///< Held while the processor runs, is swapped or takes a state. Only its first field is read in a block.

    juce::ScopedMessageBox errorBox;

    /** Message thread. What the internal effects that the slot hosted before had learnt, for when one of them comes back. */
    juce::ValueTree effectMaps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEffect)
};

/** Has the chain rows that show a processor let go of it. Defined with those rows. */
void clearEffectRowsFor (const juce::AudioPluginInstance*);
} // namespace tessarel
