#include "host/EffectsHost.h"

namespace tessarel
{
namespace
{
constexpr auto mixRampSeconds = 0.05;
constexpr auto chainNodeType = "effectsChain";
constexpr auto numSlotsKey = "numOfEffects";

std::atomic<int> effectsHostCount { 0 };

juce::Identifier numbered (const char* stem, size_t number)
{
    return stem + juce::String (number);
}

int storedSizeOf (const juce::ValueTree& node)
{
    return std::clamp ((int) node[numSlotsKey], 1, EffectsHost::maxSlots);
}
} // namespace

std::unique_ptr<EffectChain> EffectChain::createFor (InternalPlugin& master)
{
    auto chain = std::make_unique<EffectsHost> (master);
    chain->setName ("FXHost");
    chain->displayName = "Effects Host";
    chain->getPluginRef (EffectsHost::numInitialSlots - 1);
    return chain;
}

EffectsHost* InternalPlugin::getEffectsHost() const noexcept
{
    return static_cast<EffectsHost*> (chain.get());
}

//==============================================================================
EffectsHost::EffectsHost (InternalPlugin& master)
    : ObjectWithParamArray (Growth::onDemand), owner (master), mixParam (ParamSpec { .name = "FX Mix",
                                                                                     .displayName = "Master FX Mix",
                                                                                     .range = { 0, 100 },
                                                                                     .units = "%",
                                                                                     .whole = true,
                                                                                     .initial = 100,
                                                                                     .resetPosition = 1 }),
      enableParam (ParamSpec { .name = "FX Enable", .initial = 1, .resetPosition = 1, .button = ButtonMode::toggle }),
      name ("Effect Host " + juce::String (++effectsHostCount))
{
    addEffect();
}

EffectsHost::~EffectsHost()
{
    cancelPendingUpdate();

    // Each slot closes the windows of its own processor, and leaves those of other instances alone.
    while (getNumSlots() > 0)
        removeLastSlot();
}

void EffectsHost::addEffect()
{
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (! lock.lockWasGained() || getNumSlots() >= maxSlots)
        return;

    if (spareSlots.empty())
        spareSlots.emplace_back (new PluginReferencer (*this, getNumSlots() + 1));

    const auto slot = spareSlots.back();
    spareSlots.pop_back();
    slot->addChangeListener (this);
    slot->loadMap (learnt.getChildWithName (numbered ("plugRef", (size_t) getNumSlots())));
    slots.update ([&] (auto& list) { list.push_back (slot); });
    sendChangeMessage();
}

void EffectsHost::removeLastSlot()
{
    if (getNumSlots() == 0)
        return;

    const auto slot = slots.read()->back();
    slot->removePlugin();
    slot->refreshLoadedPlugin();
    slot->removeChangeListener (this);
    spareSlots.push_back (slot);

    slots.update ([] (auto& list) { list.pop_back(); });
    sendChangeMessage();
}

void EffectsHost::swapEffects (int first, int second)
{
    if (getEffect (first) == nullptr || getEffect (second) == nullptr)
        return;

    slots.update ([=] (auto& list) { std::swap (list[(size_t) first], list[(size_t) second]); });
    getPluginRef (first)->sendChangeMessage();
    getPluginRef (second)->sendChangeMessage();
}

void EffectsHost::removeEffect (const PluginEffect* effect)
{
    if (const auto slot = getPluginRef (effect != nullptr ? effect->getIndex() : -1))
        slot->removePlugin();
}

PluginReferencer::Ptr EffectsHost::getFreeSlot()
{
    for (const auto list = slots.read(); const auto& slot : *list)
        if (slot->isFree())
            return slot;

    return getPluginRef (getNumSlots());
}

void EffectsHost::loadEffect (std::unique_ptr<juce::PluginDescription> description)
{
    if (const auto slot = description != nullptr ? getFreeSlot() : nullptr)
        slot->loadPlugin (*description, false);
}

void EffectsHost::loadEffect (int indexInKnownList)
{
    if (const auto types = owner.sharedData->knownPlugins.getTypes(); juce::isPositiveAndBelow (indexInKnownList, types.size()))
        loadEffect (std::make_unique<juce::PluginDescription> (types[indexInKnownList]));
}

void EffectsHost::loadEffect (std::unique_ptr<juce::AudioPluginInstance> instance)
{
    const auto slot = instance != nullptr ? getFreeSlot() : nullptr;

    if (slot == nullptr)
        return;

    if (auto* native = dynamic_cast<InternalPlugin*> (instance.get()))
    {
        native->masterProcessor = &owner;
        native->isChainChild = true;
    }

    slot->removePlugin();
    slot->refreshLoadedPlugin();
    slot->getEffect().setPlugin (std::move (instance));
}

//==============================================================================
PluginReferencer::Ptr EffectsHost::getPluginRef (int index)
{
    if (index < 0 || index >= maxSlots)
        return nullptr;

    for (auto missing = index + 1 - getNumSlots(); missing > 0; --missing)
        addEffect();

    const auto list = slots.read();
    return index < std::ssize (*list) ? (*list)[(size_t) index] : nullptr;
}

PluginEffect* EffectsHost::getEffect (int index) const
{
    const auto list = slots.read();
    return index >= 0 && index < std::ssize (*list) ? &(*list)[(size_t) index]->getEffect() : nullptr;
}

juce::AudioPluginInstance* EffectsHost::getPlugin (int index) const
{
    const auto* effect = getEffect (index);
    return effect != nullptr ? effect->getPlugin() : nullptr;
}

int EffectsHost::findSlot (const std::function<bool (const PluginEffect&)>& matches) const
{
    const auto list = slots.read();
    const auto found = std::ranges::find_if (*list, [&] (const auto& slot) { return matches (slot->getEffect()); });
    return found != list->end() ? (int) (found - list->begin()) : -1;
}

int EffectsHost::getEffectWithName (const juce::String& effectName) const
{
    return findSlot ([&] (const auto& effect) { return effect.getName() == effectName; });
}

int EffectsHost::getIndexOfEffect (int uniqueId) const
{
    return findSlot ([&] (const auto& effect) { return effect.getUID() == uniqueId; });
}

//==============================================================================
void EffectsHost::prepareToPlay (double newRate, int newBlockSize)
{
    sampleRate = newRate;
    blockSize = newBlockSize;
    fadeSamples = (int) (newRate * mixRampSeconds);
    mixRamp.jumpTo (getBlendTarget());
    dry.reserve (maxBlockChannels, newBlockSize);

    forEachEffect ([this] (auto& effect) { effect.prepareToPlay (getFormat()); });
}

ProcessingFormat EffectsHost::getFormat() const noexcept
{
    if (sampleRate > 0)
        return { sampleRate, blockSize };

    return { std::max (44100.0, owner.sharedData->getSampleRateOrDefault()), owner.sharedData->getBlockSizeOrDefault() };
}

void EffectsHost::setPlayHead (juce::AudioPlayHead* playHead)
{
    forEachEffect ([=] (auto& effect) { effect.setPlayHead (playHead); });
}

void EffectsHost::processMidi (const juce::MidiBuffer& midi)
{
    // Spares a block without MIDI a look into every slot.
    if (midi.isEmpty())
        return;

    processLearntMidi (midi);

    for (const auto list = slots.read(); const auto& slot : *list)
        slot->processLearntMidi (midi);
}

float EffectsHost::getBlendTarget() const noexcept
{
    const auto isOn = enableParam.getParamValue() != 0 && owner.enabledParam.getParamValue() != 0;
    return isOn ? mixParam.getParamValueProp() * owner.mixParam.getParamValueProp() : 0.0f;
}

void EffectsHost::applyEffects (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi)
{
    if (enableParam.getParamValue() == 0 && mixRamp.getCurrent() == 0)
        return;

    // Heard whole, the chain's output is all there is to hear, and its input need not be kept.
    const auto target = getBlendTarget();
    const auto& input = target == 1 && mixRamp.isSettledAt (1) ? block : dry.copyFrom (block);

    const auto hasMidi = ! midi.isEmpty();

    for (const auto list = slots.read(); const auto& slot : *list)
    {
        if (hasMidi)
            slot->processLearntMidi (midi);

        slot->getEffect().processBlock (block, midi);
    }

    mixRamp.setLength (fadeSamples);
    mixRamp.blend (block, block, input, target);
}

//==============================================================================
void EffectsHost::saveEffectsChain (juce::ValueTree scene) const
{
    const auto list = slots.read();
    juce::ValueTree node (chainNodeType, { { numSlotsKey, (int) list->size() } });

    for (size_t i = 0; i < list->size(); ++i)
        (*list)[i]->saveScene (node.getOrCreateChildWithName (numbered ("effect", i), nullptr));

    scene.removeChild (scene.getChildWithName (chainNodeType), nullptr);
    scene.appendChild (node, nullptr);
}

bool EffectsHost::differsFromStored (const juce::ValueTree& scene) const
{
    const auto node = scene.getChildWithName (chainNodeType);

    if (! node.isValid())
        return false;

    // A load keeps slots beyond the stored ones, empty.
    const auto list = slots.read();
    const auto numStored = (size_t) storedSizeOf (node);

    for (size_t i = 0; i < std::max (list->size(), numStored); ++i)
    {
        const auto stored = i < numStored ? node.getChildWithName (numbered ("effect", i)) : juce::ValueTree();

        if (i < list->size() ? (*list)[i]->differsFromStored (stored) : stored.hasProperty (PluginEffect::pluginNameKey))
            return true;
    }

    return false;
}

void EffectsHost::loadEffectsChain (const juce::ValueTree& scene)
{
    // The load/save thread is asked to stop when its processor goes or a newer load comes: the load stops between slots, and
    // those that it has asked for still load.
    const auto isStopping = [] { return juce::Thread::currentThreadShouldExit(); };
    const auto node = scene.getChildWithName (chainNodeType);
    const auto numStored = storedSizeOf (node);

    for (auto index = getNumSlots(); index < numStored; ++index)
    {
        if (isStopping())
            return;

        getPluginRef (index);
    }

    restoring = true;
    const auto list = slots.read();

    for (auto i = list->size(); i-- > 0 && ! isStopping();)
        (*list)[i]->loadScene (i < (size_t) numStored ? node.getChildWithName (numbered ("effect", i)) : juce::ValueTree());

    triggerAsyncUpdate();
}

void EffectsHost::completeRequests()
{
    cancelPendingUpdate();

    for (auto i = getNumSlots(); --i >= 0;)
        getPluginRef (i)->refreshLoadedPlugin();

    // Whoever links to the slots does so before the chain is heard again.
    sendSynchronousChangeMessage();
    restoring = restoring && isUpdatePending();
}

std::vector<std::vector<MidiParam*>> EffectsHost::getSlotParams() const
{
    std::vector<std::vector<MidiParam*>> all;

    forEachEffect (
        [&] (PluginEffect& slot)
        {
            all.push_back ({ &slot.enabledParam, &slot.mixParam, &slot.liveParam });
            std::ranges::copy (slot.getParams(), std::back_inserter (all.back()));
        });

    return all;
}

bool EffectsHost::offerLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = handleLearntKey (key, isDown);
    wasTaken |= mixParam.handleKeyPress (key, isDown);
    wasTaken |= enableParam.handleKeyPress (key, isDown);

    for (const auto list = slots.read(); const auto& slot : *list)
    {
        // A slot strip's knobs show the handle's own parameters, which learn keys apart from the slot's proxies that they follow.
        wasTaken |= slot->handleLearntKey (key, isDown);
        wasTaken |= slot->getEffect().offerLearntKey (key, isDown);
    }

    return wasTaken;
}

bool EffectsHost::hasRequests() const
{
    const auto list = slots.read();
    return std::ranges::any_of (*list, [] (const auto& slot) { return slot->hasRequest(); });
}

bool EffectsHost::isLoading() const
{
    const auto list = slots.read();
    return std::ranges::any_of (*list, [] (const auto& slot) { return slot->isLoading(); });
}

void EffectsHost::saveMap (juce::ValueTree node) const
{
    node.setProperty (numSlotsKey, getNumSlots(), nullptr);
    saveSlotMaps (node);
    enableParam.saveSettings (node);
    mixParam.saveSettings (node);
}

void EffectsHost::loadMap (const juce::ValueTree& node)
{
    getPluginRef (storedSizeOf (node) - 1);
    loadLearnt (node);
}

void EffectsHost::saveLearnt (juce::ValueTree node) const
{
    saveMap (node);

    for (auto i = (size_t) getNumSlots(); i < (size_t) maxSlots; ++i)
        if (const auto later = learnt.getChildWithName (numbered ("plugRef", i)); later.isValid())
            node.appendChild (later.createCopy(), nullptr);
}

void EffectsHost::loadLearnt (const juce::ValueTree& node)
{
    learnt = node.createCopy();
    loadSlotMaps (node);
    enableParam.loadSettings (node);
    mixParam.loadSettings (node);
}

void EffectsHost::saveSlotMaps (juce::ValueTree node) const
{
    const auto list = slots.read();

    for (size_t i = 0; i < list->size(); ++i)
        (*list)[i]->saveMap (node.getOrCreateChildWithName (numbered ("plugRef", i), nullptr));
}

void EffectsHost::loadSlotMaps (const juce::ValueTree& node)
{
    const auto list = slots.read();

    for (size_t i = 0; i < list->size(); ++i)
        (*list)[i]->loadMap (node.getChildWithName (numbered ("plugRef", i)));
}

//==============================================================================
PluginEffect* EffectsHost::getEffectOfControl (int controlId) const
{
    return controlId >= firstControlId ? getEffect ((controlId - firstControlId) / controlIdsPerSlot) : nullptr;
}

MidiParam* EffectsHost::getControlParameter (int controlId)
{
    auto* effect = getEffectOfControl (controlId);
    return effect != nullptr ? effect->getMidiParam ((controlId - firstControlId) % controlIdsPerSlot) : nullptr;
}

juce::String EffectsHost::getControlParameterName (int controlId)
{
    const auto* control = getControlParameter (controlId);
    return control != nullptr && getEffectOfControl (controlId)->isLoaded() ? control->getDisplayName() : "hmmm";
}

juce::PopupMenu EffectsHost::getEffectsAsMenu (int selectedControlId) const
{
    juce::PopupMenu menu;

    for (int slot = 0; slot < getNumSlots(); ++slot)
    {
        const auto& effect = *getEffect (slot);
        juce::PopupMenu controls;

        for (auto i = std::min (effect.getNumParams(), controlIdsPerSlot); --i >= 0;)
        {
            const auto controlId = firstControlId + controlIdsPerSlot * slot + i;
            controls.addItem (controlId, effect.param (i).getDisplayName(), true, controlId == selectedControlId);
        }

        menu.addSubMenu (effect.getName(), controls);
    }

    juce::PopupMenu known;
    juce::KnownPluginList::addToMenu (known, owner.sharedData->knownPlugins.getTypes(), juce::KnownPluginList::sortByCategory);
    menu.addSubMenu ("Add Effect", known);
    return menu;
}

std::unique_ptr<juce::Component> EffectsHost::createControlWithName (const juce::String& controlName)
{
    const auto index = getListOfControls().indexOf (controlName);
    return index >= 0 ? createCustomControl (index) : nullptr;
}
} // namespace tessarel
