#pragma once

#include "host/PluginEffect.h"

namespace tessarel
{
/** The handle of one chain slot. It knows what the slot is meant to host, and announces every change of the slot.

    Any thread but the audio thread may request a plug-in, an empty slot or a stored slot; the message thread carries out
    the latest request. Its own parameters follow the slot's proxies.
*/
class PluginReferencer final : public juce::ChangeBroadcaster,
                               public juce::ReferenceCountedObject,
                               public ObjectWithParamArray,
                               private juce::ChangeListener,
                               private juce::AsyncUpdater
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginReferencer>;

    /** `number` counts from 1 and goes into the parameters' names. */
    PluginReferencer (EffectsHost&, int number);
    ~PluginReferencer() override;

    PluginEffect& getEffect() const noexcept { return *effect; }

    /** Not while audio runs. */
    void setPluginEffect (PluginEffect::Ptr);

    //==============================================================================
    /** Requests what was chosen from a menu of the known effects, instruments, or both. */
    void loadPlugin (int menuResult, bool fromEffects, bool fromInstruments);

    /** With `reset` the slot is also switched on, and a stored state that was waiting is dropped. */
    void loadPlugin (const juce::PluginDescription&, bool reset);
    void removePlugin();

    /** Message thread. Carries out the request, if there is one. */
    void refreshLoadedPlugin();

    /** Message thread. Takes the hosted processor out at once. */
    void destroyPlugin();

    bool isLoaded() const noexcept { return effect->isLoaded(); }
    bool isLoading() const { return effect->isLoading(); }
    bool hasRequest() const;

    /** Hosts nothing, and is not about to. */
    bool isFree() const;

    //==============================================================================
    void showPlugUI();

    /** A new row for this slot. Defined with the rows. */
    std::unique_ptr<juce::Component> getEffectRowItem();

    /** The order of every slot's plug-in menu. */
    static void setSortBy (juce::KnownPluginList::SortMethod);
    static juce::KnownPluginList::SortMethod getSortBy();

    //==============================================================================
    /** Writes what has been requested, if that is still waiting, or else what is hosted. */
    void saveScene (juce::ValueTree node) const;
    void loadScene (const juce::ValueTree& node);

    void saveMap (juce::ValueTree node) const;
    void loadMap (const juce::ValueTree& node);

    /** Whether the slot holds another effect than the stored slot node, or sets its parameters otherwise. */
    bool differsFromStored (const juce::ValueTree& node) const;

private:
    struct Request
    {
        juce::PluginDescription description; ///< A unique id of 0 asks for an empty slot.
        juce::ValueTree stored;              ///< The slot's node, when a stored chain made the request.
        bool switchOn = false;
        unsigned serial = 0;
    };

    /** What saveScene() names as the slot's plug-in. */
    juce::String getStoredIdentifier() const;

    void post (Request);
    std::optional<Request> getRequest() const;
    bool build (const Request&);

    void handleAsyncUpdate() override { refreshLoadedPlugin(); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void followProxies();

    const juce::SharedResourcePointer<MySharedData> sharedData;
    PluginEffect::Ptr effect;

    mutable std::mutex requestLock;
    std::optional<Request> request;
    unsigned numRequests = 0;

    /** The stored slot of a plug-in that this machine lacks. It is written back until the user changes the slot. */
    juce::ValueTree missingPlugin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginReferencer)
};
} // namespace tessarel
