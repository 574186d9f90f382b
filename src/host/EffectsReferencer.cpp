#include "host/EffectsReferencer.h"

namespace tessarel
{
EffectsReferencer::EffectsReferencer (EffectsHost* chain)
{
    setEffectsHost (chain);
}

EffectsReferencer::~EffectsReferencer()
{
    if (host != nullptr)
        host->removeChangeListener (this);
}

void EffectsReferencer::setEffectsHost (EffectsHost* chain)
{
    if (chain == host.get())
        return;

    if (host != nullptr)
    {
        host->removeChangeListener (this);
        host->sendChangeMessage();
    }

    host = chain;

    if (host != nullptr)
        host->addChangeListener (this);

    sendChangeMessage();
}

juce::String EffectsReferencer::getEffectHostName() const
{
    return host != nullptr ? host->displayName : "none";
}

void EffectsReferencer::saveMap (juce::ValueTree node) const
{
    if (hasMap())
        host->saveSlotMaps (node);
}

void EffectsReferencer::loadMap (const juce::ValueTree& node)
{
    if (hasMap())
        host->loadSlotMaps (node);
}
} // namespace tessarel
