#pragma once

#include "core/EffectChain.h"
#include "host/PluginReferencer.h"

namespace tessarel
{
/** A master's chain of effect slots. It runs the loaded ones in series and blends the result with the chain's input.

    Slots are added, moved and removed on the message thread, or with it locked. The audio thread reads a published list
    and takes no lock but each slot's own. Any thread but the audio thread may save and prepare.
*/
class EffectsHost final : public EffectChain,
                          public ObjectWithParamArray,
                          private juce::ChangeListener,
                          private juce::AsyncUpdater
{
public:
    static constexpr int numInitialSlots = 4, maxSlots = 12;

    explicit EffectsHost (InternalPlugin& owner);
    ~EffectsHost() override;

    InternalPlugin& owner;
    MidiParam mixParam, enableParam;
    juce::String displayName;

    void setName (const juce::String& newName) { name = newName; }
    juce::String getName() const { return name; }

    //==============================================================================
    /** Does nothing once there are maxSlots, which is all that a stored chain brings back. */
    void addEffect();
    void removeLastSlot();
    void swapEffects (int first, int second);

    /** Empties the effect's slot, which stays in the chain. */
    void removeEffect (const PluginEffect*);

    /** These use the first free slot, or a new one. */
    void loadEffect (std::unique_ptr<juce::PluginDescription>) override;
    void loadEffect (int indexInKnownList);
    void loadEffect (std::unique_ptr<juce::AudioPluginInstance>);

    //==============================================================================
    int getNumSlots() const noexcept { return (int) slots.read()->size(); }

    /** Appends slots until the index exists. Null when it cannot. */
    PluginReferencer::Ptr getPluginRef (int index);

    /** Message thread. Null outside the chain. */
    PluginEffect* getEffect (int index) const;
    PluginEffect* getLastEffect() const { return getEffect (getNumSlots() - 1); }
    juce::AudioPluginInstance* getPlugin (int index) const;

    /** These give the first slot that matches, or -1. */
    int findSlot (const std::function<bool (const PluginEffect&)>& matches) const;
    int getEffectWithName (const juce::String&) const;
    int getIndexOfEffect (int uniqueId) const;

    /** Any thread. The wet level of the first slot, if there is one. */
    std::optional<float> getFirstWetLevel() const noexcept
    {
        const auto list = slots.read();
        return list->empty() ? std::nullopt : std::optional (list->front()->getEffect().getWetLevel());
    }

    /** Any thread. Calls `use (PluginEffect&)` for each slot in order. */
    template <typename Use>
    void forEachEffect (Use&& use) const
    {
        for (const auto list = slots.read(); const auto& slot : *list)
            use (slot->getEffect());
    }

    //==============================================================================
    void prepareToPlay (double sampleRate, int blockSize) override;
    void setPlayHead (juce::AudioPlayHead*) override;
    void processMidi (const juce::MidiBuffer&) override;
    void applyEffects (juce::AudioBuffer<float>&, const juce::MidiBuffer&) override;

    /** What a slot's processor is to be prepared with. */
    ProcessingFormat getFormat() const noexcept;

    /** Any thread. How many samples the blend takes to follow "FX Mix" and "FX Enable". */
    void setFadeSpeed (int samples) noexcept { fadeSamples = samples; }

    //==============================================================================
    void saveEffectsChain (juce::ValueTree scene) const;

    /** Message thread. Whether a slot holds another effect than the stored chain in `scene` has there, or sets its parameters
        otherwise. A scene without a chain says nothing of it.
    */
    bool differsFromStored (const juce::ValueTree& scene) const;

    /** Only requests each slot's content: see isRestoring(). */
    void loadEffectsChain (const juce::ValueTree& scene);

    bool isLoading() const override;
    bool isRestoring() const override { return restoring; }
    bool hasRequests() const override;
    void completeRequests() override;
    std::vector<std::vector<MidiParam*>> getSlotParams() const override;
    bool offerLearntKey (const juce::KeyPress&, bool isDown) override;

    /** The learnt messages and keys, in place of the values: of the whole chain, or of its present slots alone. */
    void saveMap (juce::ValueTree node) const;
    void loadMap (const juce::ValueTree& node);
    void saveLearnt (juce::ValueTree node) const override;
    void loadLearnt (const juce::ValueTree& node) override;
    void saveSlotMaps (juce::ValueTree node) const;
    void loadSlotMaps (const juce::ValueTree& node);

    //==============================================================================
    /** One number addresses a parameter of a slot. */
    static constexpr int firstControlId = 2000, controlIdsPerSlot = 50;

    MidiParam* getControlParameter (int controlId) override;
    juce::String getControlParameterName (int controlId) override;
    juce::PopupMenu getEffectsAsMenu (int selectedControlId) const;

    //==============================================================================
    // The panels of a chain: its mix, its controls (a chain has none of its own) and a row for each slot. Defined with them.
    class EffectsMixUI;
    using Panels = juce::OwnedArray<juce::Component>;

    Panels buildUIArray();
    Panels getUIArray();
    std::unique_ptr<juce::Component> getControlComp (int index);
    void saveUIState (const Panels&);
    void reloadUIState (const Panels&) const;

    void focus() {}
    juce::StringArray getListOfControls() const { return {}; }
    std::unique_ptr<juce::Component> createCustomControl (int /*index*/) { return nullptr; }
    std::unique_ptr<juce::Component> createControlWithName (const juce::String& controlName);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    void handleAsyncUpdate() override { completeRequests(); }

    PluginReferencer::Ptr getFreeSlot();
    PluginEffect* getEffectOfControl (int controlId) const;
    float getBlendTarget() const noexcept;

    juce::String name;
    juce::ValueTree uiState { "UIState" };
    juce::ValueTree learnt; ///< Message thread. As loadLearnt() found it, for slots that are yet to come.

    std::atomic<double> sampleRate { 0 };
    std::atomic<int> blockSize { 0 }, fadeSamples { 0 };
    std::atomic<bool> restoring { false };
    WetRamp mixRamp { 1 };
    BlockCopy dry;

    Published<std::vector<PluginReferencer::Ptr>> slots;
    std::vector<PluginReferencer::Ptr> spareSlots; ///< Removed ones are kept for reuse, since another thread may still be reading them.

    JUCE_DECLARE_WEAK_REFERENCEABLE (EffectsHost)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsHost)
};
} // namespace tessarel
