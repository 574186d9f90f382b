#pragma once

#include "host/EffectsHost.h"

namespace tessarel
{
/** Lets a view follow a chain without keeping it alive. It passes the chain's change messages on. Message thread. */
class EffectsReferencer final : public juce::ChangeBroadcaster,
                                public juce::ReferenceCountedObject,
                                private juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<EffectsReferencer>;

    explicit EffectsReferencer (EffectsHost* = nullptr);
    ~EffectsReferencer() override;

    void setEffectsHost (EffectsHost*);
    EffectsHost* getEffectsHost() const { return host; }
    juce::String getEffectHostName() const;

    /** The slots' part of the chain's map. A handle with "current" in its name has no map of its own. */
    void saveMap (juce::ValueTree node) const;
    void loadMap (const juce::ValueTree& node);

    juce::String name { "dynamic item" };

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    bool hasMap() const { return host != nullptr && ! name.containsIgnoreCase ("current"); }

    juce::WeakReference<EffectsHost> host;
};
} // namespace tessarel
