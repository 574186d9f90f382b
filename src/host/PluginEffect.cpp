#include "host/PluginEffect.h"
#include "core/SavedSettings.h"
#include "core/StateLoader.h"
#include "host/EffectsHost.h"
#include "host/FW_PluginFormatManager.h"
#include "host/PluginWindow.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr auto mapNodeType = "plugEffectNode";

/** In the slot's map: what each internal effect that the slot has hosted learnt, in a child named by its identifier. */
constexpr auto effectMapsType = "effectMaps";

juce::ValueTree mapOf (const InternalPlugin& effect)
{
    juce::ValueTree map (effect.getPlugID());
    effect.saveSettings (map, false);
    effect.builtInParams.saveSettings (map.getOrCreateChildWithName (StateLoader::builtInNodeType, nullptr), false);
    return map;
}

void keepMapOf (const InternalPlugin& effect, juce::ValueTree& maps)
{
    maps.removeChild (maps.getChildWithName (effect.getPlugID()), nullptr);
    maps.appendChild (mapOf (effect), nullptr);
}

/** A key learnt on an effect stays with that effect, whichever slot it was in once it comes back to this one. */
void applyMapTo (InternalPlugin& effect, const juce::ValueTree& maps)
{
    if (const auto map = maps.getChildWithName (effect.getPlugID()); map.isValid())
    {
        effect.loadSettings (map, false);
        effect.builtInParams.loadSettings (map.getChildWithName (StateLoader::builtInNodeType), false);
    }
}

void askForStereo (juce::AudioPluginInstance& instance, bool isInstrument)
{
    instance.disableNonMainBuses();
    auto layout = instance.getBusesLayout();

    if (! isInstrument && ! layout.inputBuses.isEmpty())
        layout.getChannelSet (true, 0) = juce::AudioChannelSet::stereo();

    if (! layout.outputBuses.isEmpty())
        layout.getChannelSet (false, 0) = juce::AudioChannelSet::stereo();

    instance.setBusesLayout (layout);
}

/** Holds a slot's lock, taken by trying every 100 ms, so that a thread that is asked to stop meanwhile gives up instead. */
class PatientLock
{
public:
    explicit PatientLock (AudioGuard& toHold) : lock (toHold)
    {
        constexpr int retryMs = 100;

        while (! (isHeld = lock.tryEnter()) && ! juce::Thread::currentThreadShouldExit())
            juce::Thread::sleep (retryMs);
    }

    ~PatientLock()
    {
        if (isHeld)
            lock.exit();
    }

    explicit operator bool() const noexcept { return isHeld; }

private:
    AudioGuard& lock;
    bool isHeld = false;

    JUCE_DECLARE_NON_COPYABLE (PatientLock)
};

/** An internal effect that comes without a stored state starts from its "Default" preset, where there is one. */
void startFromDefault (const HostedProcessor& hosted)
{
    if (hosted.native != nullptr && hosted.native->loadDefaultPreset)
        hosted.native->loadPreset (InternalPlugin::defaultPresetName, false);
}
} // namespace

PluginEffect::PluginEffect (EffectsHost& owner)
    : AudioNode ({}), host (owner),
      enabledParam (ParamSpec { .name = "enabled", .initial = 1, .resetPosition = 1, .button = ButtonMode::toggle }),
      mixParam (ParamSpec { .name = "Mix", .range = { 0, 100 }, .units = "%", .initial = 100, .resetPosition = 1 }),
      liveParam (ParamSpec { .name = "Live", .button = ButtonMode::toggle, .colour = juce::Colours::lightblue }),
      effectMaps (effectMapsType)
{
    for (int i = 0; i < numInitialProxies; ++i)
        addParam ({ .name = "plugEffectParam" + juce::String (i) }).setName ({});

    linkParameters();
    enabledParam.addChangeListener (this);
    liveParam.addChangeListener (this);

    for (auto* param : { &enabledParam, &mixParam })
        param->countChangesIn (&settings.changes);
}

PluginEffect::~PluginEffect()
{
    removePlugin();

    // The count goes before the parameters do.
    for (auto* param : { &enabledParam, &mixParam })
        param->countChangesIn (nullptr);
}

//==============================================================================
void PluginEffect::setPlugin (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::ValueTree& stored)
{
    const auto identifier = instance->getPluginDescription().createIdentifierString();
    install (std::move (instance), identifier, stored);
}

bool PluginEffect::loadPlugin (const juce::PluginDescription& description, bool enable, const juce::ValueTree& stored)
{
    const auto identifier = description.createIdentifierString();

    if (hosted != nullptr && hosted->identifier == identifier)
        return true;

    const auto known = sharedData->knownPlugins.getTypeForIdentifierString (identifier);

    if (known == nullptr)
        return false;

    juce::String error;
    auto instance = FW_PluginFormatManager().createPluginInstance (*known, error);

    if (instance == nullptr || error.isNotEmpty())
    {
        const auto options = juce::MessageBoxOptions::makeOptionsOk (juce::MessageBoxIconType::WarningIcon, "Error",
                                                                     "Sorry, Plugin cannot load.\n\n" + error);

        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            errorBox = juce::NativeMessageBox::showScopedAsync (options, nullptr);

        return false;
    }

    askForStereo (*instance, known->isInstrument);
    install (std::move (instance), identifier, stored);

    if (! stored.getChildWithName (enabledParam.getIdentifier()).isValid())
        enabledParam.setParamValue (enable ? 1 : 0);

    return true;
}

void PluginEffect::install (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& identifier,
                            const juce::ValueTree& stored)
{
    const auto format = host.getFormat();
    const auto next = HostedProcessor::create (std::move (instance), identifier, *this, *this);
    next->instance->setPlayHead (&sharedData->playHead);
    next->prepare (format);

    disconnectHosted();

    if (! stored.isValid())
        startFromDefault (*next);

    next->loadState (stored);

    HostedProcessor::Ptr previous;

    {
        const AudioGuard::ScopedLockType lock (slotLock);
        previous = swapHosted (next);
        linkParameters();
        loadSlotParams (stored);

        // The host may have prepared the chain while this was being built.
        if (host.getFormat() != format)
            next->prepare (host.getFormat());
    }

    if (next->native != nullptr)
    {
        next->native->addChangeListener (this);
        applyMapTo (*next->native, effectMaps);
    }
    else
        std::ranges::for_each (getParams(), [this] (auto* proxy) { proxy->addChangeListener (this); });

    refreshProxies();
    sendChangeMessage();
}

void PluginEffect::refreshState (const juce::ValueTree& stored)
{
    const auto current = getHosted();

    if (current == nullptr)
        return;

    {
        const PatientLock lock (slotLock);

        if (! lock)
            return;

        linkParameters();

        // A stored state links the proxies as it is taken. A plug-in's proxies would only lose the ranges given to them.
        if (! stored.isValid() && current->native != nullptr)
            current->linkProxies();
    }

    if (stored.isValid())
        return loadScene (stored);

    startFromDefault (*current);
    refreshProxies();
    sendChangeMessage();
}

void PluginEffect::removePlugin()
{
    if (hosted == nullptr)
        return;

    disconnectHosted();
    const auto previous = swapHosted (nullptr);

    enabledParam.setParamValue (0);
    enabledParam.setEnabled (false);
    refreshProxies();
    sendChangeMessage();
}

/** Parts the hosted processor from everything but the audio. */
void PluginEffect::disconnectHosted()
{
    if (hosted == nullptr)
        return;

    clearEffectRowsFor (hosted->instance.get());
    PluginWindow::closeCurrentlyOpenWindowsFor (hosted->instance.get());
    hosted->disconnect();

    if (hosted->native != nullptr)
    {
        hosted->native->removeChangeListener (this);
        keepMapOf (*hosted->native, effectMaps);
    }

    for (auto* proxy : getParams())
        proxy->removeChangeListener (this);
}

HostedProcessor::Ptr PluginEffect::swapHosted (HostedProcessor::Ptr next)
{
    const AudioGuard::ScopedLockType lock (slotLock);
    const std::scoped_lock pointer (pointerLock);

    if (hosted != nullptr)
        declicker.expectJump();

    loaded = next != nullptr;
    return std::exchange (hosted, std::move (next));
}

void PluginEffect::linkParameters()
{
    if (auto* native = getNativeEffect())
    {
        enabledParam.linkToParam (&native->enabledParam);
        mixParam.linkToParam (&native->mixParam);
        liveParam.linkToParam (&native->liveParam);
    }

    if (const auto* style = dynamic_cast<const StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
    {
        enabledParam.getParam()->setIconPath (style->powerIcon.getPath());
        liveParam.getParam()->setIconPath (style->boltIcon.getPath());
    }

    enabledParam.setEnabled (true);
    applyLiveMode();
}

void PluginEffect::setLiveMode (bool isLive)
{
    liveParam.setParamValue (isLive ? 1 : 0);
    applyLiveMode();
}

void PluginEffect::applyLiveMode()
{
    // The value that the product plays the slot by, and that the bolt shows: with modulation.
    const auto isLive = liveParam.getParamValue() != 0;
    enabledParam.setAsSwitch (isLive ? ButtonMode::momentary : ButtonMode::toggle);
    enabledParam.getParam()->setColor (isLive ? juce::Colours::lightblue : juce::Colours::gold);
}

/** The proxies are greyed out with the slot. One that stands for nothing has no name, and stays so.
    The slot is off by the value that is heard and drawn, with modulation: the host's position is mirrored on an inverted switch.
*/
void PluginEffect::refreshProxies()
{
    const auto isOn = loaded && enabledParam.getParamValue() != 0;

    for (auto* proxy : getParams())
        proxy->setEnabled (isOn && proxy->getDisplayName().isNotEmpty());
}

void PluginEffect::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &liveParam)
        return applyLiveMode();

    if (source == &enabledParam)
        return refreshProxies();

    if (hosted == nullptr)
        return;

    // Blocks do this too, but the plug-in's own editor should follow while none are running.
    if (source != hosted->native)
        return hosted->pushParams();

    // An effect may have renamed its parameters.
    hosted->linkProxies();
    sendChangeMessage();
}

//==============================================================================
HostedProcessor::Ptr PluginEffect::getHosted() const
{
    const std::scoped_lock lock (pointerLock);
    return hosted;
}

juce::AudioPluginInstance* PluginEffect::getPlugin() const
{
    return hosted != nullptr ? hosted->instance.get() : nullptr;
}

InternalPlugin* PluginEffect::getNativeEffect() const
{
    return hosted != nullptr ? hosted->native : nullptr;
}

bool PluginEffect::isNativeEffect() const
{
    return isInternalPlugin (getLoadedPluginDesc());
}

juce::PluginDescription PluginEffect::getLoadedPluginDesc() const
{
    const auto current = getHosted();
    return current != nullptr ? current->instance->getPluginDescription() : juce::PluginDescription();
}

juce::String PluginEffect::getName() const
{
    const auto current = getHosted();
    return current != nullptr ? current->instance->getName() : "Effect";
}

bool PluginEffect::isLoading() const
{
    const std::unique_lock lock (pointerLock, std::try_to_lock);
    return lock.owns_lock() && hosted != nullptr && hosted->native != nullptr && hosted->native->isLoading();
}

int PluginEffect::getIndex() const
{
    return host.findSlot ([this] (const PluginEffect& effect) { return &effect == this; });
}

ParameterValueObject::Ptr PluginEffect::getParamAsValue (int index)
{
    return loaded ? ObjectWithParamArray::getParamAsValue (index) : nullptr;
}

//==============================================================================
void PluginEffect::prepareToPlay (ProcessingFormat format)
{
    if (const auto current = getHosted())
        current->prepare (format);
}

void PluginEffect::setPlayHead (juce::AudioPlayHead* playHead)
{
    if (const auto current = getHosted())
        current->instance->setPlayHead (playHead);
}

void PluginEffect::processBlock (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi)
{
    if ((! loaded && declicker.isIdle()) || block.getNumSamples() == 0)
        return;

    const AudioGuard::ScopedAudio lock (slotLock);
    declicker.noteInput (block);

    if (hosted != nullptr)
        blendInHosted (block, midi);

    declicker.smoothOutput (block);
}

void PluginEffect::blendInHosted (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi)
{
    // Most blocks bring no MIDI, and each parameter that looks at it is a cache line of its own.
    if (! midi.isEmpty())
    {
        mixParam.processMidi (midi);
        enabledParam.processMidi (midi);
        processLearntMidi (midi);
    }

    hosted->pushParams();

    // Before the settings, so that a change that comes between the two is counted after what is read here.
    if (const auto changes = settings.changes.load (std::memory_order_acquire); changes != settings.changesSeen)
    {
        settings.changesSeen = changes;
        settings.isEnabled = enabledParam.getParamValue() != 0;
        settings.mixPosition = mixParam.getParamValueProp();
    }

    const auto isHeard = settings.isEnabled && ! (hosted->native != nullptr && hosted->native->isLoading());
    const auto wet = isHeard ? settings.mixPosition : 0.0f;
    wetRamp.setLength (fadeSamples);

    // The node only meters the output, so with no view to show it there is nothing for it to do.
    const auto isMetered = isWatched();

    // Heard whole, the output replaces the block, and the node that meters it leaves it as it is: the processor may as well
    // work on the block itself. The blend only takes a stereo pair.
    if (wet == 1 && wetRamp.isSettledAt (1) && block.getNumChannels() <= 2 && hosted->canProcessInPlace (block)
        && (! isMetered || passesUnchanged()))
    {
        hosted->processInPlace (block, midi);
        wetLevel.store (1, std::memory_order_release);

        return isMetered ? processAudio (block) : skipUnwatched();
    }

    auto& output = hosted->process (block, midi);
    wetRamp.blend (block, output, block, wet, 2);
    wetLevel.store (wetRamp.getCurrent(), std::memory_order_release);

    isMetered ? processAudio (output) : skipUnwatched();
}

//==============================================================================
bool PluginEffect::offerLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = ObjectWithParamArray::handleLearntKey (key, isDown);
    wasTaken |= AudioNode::handleLearntKey (key, isDown);

    for (auto* slotParam : { &enabledParam, &mixParam, &liveParam })
        wasTaken |= slotParam->handleKeyPress (key, isDown);

    // A key may have been learnt in the effect's own window, on a parameter of its own that no proxy stands for.
    if (auto* effect = getNativeEffect())
        wasTaken |= effect->offerLearntKey (key, isDown);

    return wasTaken;
}

void PluginEffect::saveScene (juce::ValueTree node) const
{
    for (const auto* slotParam : { &enabledParam, &mixParam, &liveParam })
        slotParam->saveScene (node);

    const auto current = getHosted();

    if (current != nullptr)
        current->saveState (node);

    node.setProperty (pluginNameKey, current != nullptr ? current->identifier : juce::String(), nullptr);
}

bool PluginEffect::differsFromStored (const juce::ValueTree& node) const
{
    if (SavedSettings::valuesDiffer ({ &enabledParam, &mixParam, &liveParam }, node))
        return true;

    const auto* effect = getNativeEffect();
    return effect != nullptr && effect->settingsDifferFrom (node.getChildWithName (effect->getPlugID()));
}

juce::String PluginEffect::getIdentifier() const
{
    const auto current = getHosted();
    return current != nullptr ? current->identifier : juce::String();
}

void PluginEffect::loadScene (const juce::ValueTree& node)
{
    if (hosted == nullptr || juce::Thread::currentThreadShouldExit())
        return;

    {
        const PatientLock lock (slotLock);

        if (! lock)
            return;

        hosted->loadState (node);
        loadSlotParams (node);
    }

    refreshProxies();
    sendChangeMessage();
}

void PluginEffect::loadSlotParams (const juce::ValueTree& node)
{
    for (auto* slotParam : { &enabledParam, &mixParam, &liveParam })
        slotParam->loadScene (node);

    applyLiveMode();
}

void PluginEffect::saveMap (juce::ValueTree node) const
{
    auto map = node.getOrCreateChildWithName (mapNodeType, nullptr);
    saveSettings (map);

    for (const auto* slotParam : { &enabledParam, &mixParam, &liveParam })
        slotParam->saveSettings (map);

    auto maps = effectMaps.createCopy();

    if (const auto* effect = getNativeEffect())
        keepMapOf (*effect, maps);

    map.removeChild (map.getChildWithName (effectMapsType), nullptr);
    map.appendChild (maps, nullptr);
}

void PluginEffect::loadMap (const juce::ValueTree& node)
{
    const auto map = node.getChildWithName (mapNodeType);
    loadSettings (map);

    for (auto* slotParam : { &enabledParam, &mixParam, &liveParam })
        slotParam->loadSettings (map);

    if (const auto maps = map.getChildWithName (effectMapsType); maps.isValid())
        effectMaps = maps.createCopy();

    if (auto* effect = getNativeEffect())
        applyMapTo (*effect, effectMaps);
}
} // namespace tessarel
