#include "core/InternalPlugin.h"

#include "core/EffectChain.h"
#include "core/Panels.h"
#include "core/PresetIndex.h"
#include "core/PresetSearcher.h"
#include "core/PresetTriggers.h"
#include "core/Preset_Scanner.h"
#include "core/ProcessingFrame.h"
#include "core/StateLoader.h"
#include "params/SettingChanges.h"
#include "support/SafePaths.h"

namespace tessarel
{
namespace
{
// A thread-local of a loaded library is otherwise set up, with a heap block, the first time each thread touches it; the audio
// thread must not pay for that. The library's thread-locals then live in the block that every thread starts with.
[[gnu::tls_model ("initial-exec")]] thread_local InternalPlugin* activeMaster = nullptr;

/** The chain's learnt messages and keys, in the master's settings. */
constexpr auto chainMapNodeType = "effectsMap";
} // namespace

MasterPluginScope::MasterPluginScope (InternalPlugin* master) noexcept : previous (std::exchange (activeMaster, master)) {}

MasterPluginScope::~MasterPluginScope()
{
    activeMaster = previous;
}

InternalPlugin* MasterPluginScope::getActiveMaster() noexcept
{
    return activeMaster;
}

//==============================================================================
InternalPlugin::BusesProperties InternalPlugin::stereoBuses()
{
    return BusesProperties().withInput ("In", juce::AudioChannelSet::stereo()).withOutput ("Out", juce::AudioChannelSet::stereo());
}

InternalPlugin::InternalPlugin (INTERNAL_PLUGIN_TYPE type, const BusesProperties& buses)
    : AudioPluginInstance (buses), pluginType (type), enabledParam (builtInParams.addParam ({ .name = enabledParamName,
                                                                                              .displayName = "Enabled",
                                                                                              .initial = 1,
                                                                                              .resetPosition = 1,
                                                                                              .button = ButtonMode::toggle,
                                                                                              .colour = juce::Colours::gold })),
      mixParam (builtInParams.addParam ({ .name = "Mix", .range = { 0, 100 }, .units = "%", .initial = 100, .resetPosition = 1 })),
      liveParam (builtInParams.addParam (
          { .name = "Live", .button = ButtonMode::toggle, .colour = juce::Colours::lightblue, .saveKind = SaveKind::settings })),
      gainParam (builtInParams.addLink (outputNode.volumeParam, "Gain", "Gain")),
      armToRecParam (builtInParams.addParam ({ .name = "armToRec", .button = ButtonMode::toggle, .saveKind = SaveKind::settings })),
      apiAdaptor (std::make_unique<API_Adaptor>()), masterProcessor (MasterPluginScope::getActiveMaster()),
      frame (std::make_unique<ProcessingFrame> (*this)), loader (std::make_unique<StateLoader> (*this))
{
    // The first weak reference to an object is not safe to make from two threads.
    masterReference.getSharedPointer (this);

    presetTriggers = std::make_unique<PresetTriggers> (*this);
    apiAdaptor->addChangeListener (this);
}

InternalPlugin::~InternalPlugin()
{
    // Another instance in the same host keeps its own. The chain's effects close theirs, and their windows, as they go.
    if (isMaster || isChainChild)
        closeFloatingPanelsOf (*this);

    // All are told before any is waited for, so that a request of each winds down at the same time.
    apiAdaptor->signalThreadShouldExit();

    if (presetScanner != nullptr)
        presetScanner->signalThreadShouldExit();

    masterReference.clear();
    presetTriggers.reset();
    presetScanner.reset();
    presetSearcher.reset();
    loader->stop();
    retireParams();

    if (masterSettings.isValid())
        saveOwnSettings();

    chain.reset();
}

std::unique_ptr<InternalPlugin> InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE type)
{
    const auto* effect = findEffectType (type);

    if (effect == nullptr)
        return nullptr;

    auto instance = effect->create();
    instance->initParams();
    return instance;
}

void InternalPlugin::initParams()
{
    registerParamsWith (*this, this);

    if (sharedData->is_Logged_In() && ! sharedData->userMetadataRequested.exchange (true))
        apiAdaptor->getUserInfo (sharedData->getUserId(), false);
}

//==============================================================================
void InternalPlugin::setAsMasterProcessor (bool shouldBeMaster)
{
    isMaster = shouldBeMaster;
    setParamsPrimary (shouldBeMaster);

    if (! shouldBeMaster || masterSettings.isValid())
        return;

    masterProcessor = nullptr;
    chain = EffectChain::createFor (*this);
    chain->addChangeListener (this);

    loadOwnSettings();
    getPresetSearcher().scheduleDeepRefresh();
}

bool InternalPlugin::loadEffect (std::unique_ptr<juce::PluginDescription> description)
{
    if (chain != nullptr)
        chain->loadEffect (std::move (description));

    return chain != nullptr;
}

bool InternalPlugin::offerLearntKey (const juce::KeyPress& key, bool isDown)
{
    auto wasTaken = handleLearntKey (key, isDown);
    wasTaken |= builtInParams.handleLearntKey (key, isDown);
    wasTaken |= modulators.handleLearntKey (key, isDown);
    wasTaken |= inputNode.handleLearntKey (key, isDown);
    wasTaken |= outputNode.handleLearntKey (key, isDown);

    if (chain != nullptr)
        wasTaken |= chain->offerLearntKey (key, isDown);

    return wasTaken;
}

void InternalPlugin::PingUsageStats()
{
    if (isMaster && ! std::exchange (hasPinged, true))
        apiAdaptor->pingUsageStats (getName(), getPlugVersion());
}

void InternalPlugin::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == apiAdaptor.get())
        APIAdaptorFinished();

    if (source != chain.get())
        return;

    // A slot may hold another effect, which no parameter's change has announced.
    SettingChanges::count();

    if (getPlayHead() != nullptr)
        chain->setPlayHead (getPlayHead());

    modulators.resolveSlotLinks();
}

void InternalPlugin::parameterGestureChanged (int index, bool isStarting)
{
    if (auto* held = getMidiParam (index); held != nullptr && isStarting)
        modulators.gestureStarted (*held);
}

//==============================================================================
void InternalPlugin::prepareToPlay (double sampleRate, int blockSize)
{
    frame->prepare (sampleRate, blockSize);
}

void InternalPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    frame->process (buffer, midi);
}

void InternalPlugin::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    frame->processBypassed (buffer);
}

void InternalPlugin::mixToBuffer (juce::AudioBuffer<float>& buffer)
{
    frame->mixWithDry (buffer);
}

void InternalPlugin::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    if (newPlayHead != nullptr)
        AudioPluginInstance::setPlayHead (newPlayHead);
}

juce::uint32 InternalPlugin::getBlockTime() noexcept
{
    return ProcessingFrame::getBlockTime();
}

double InternalPlugin::getProcessingRate() const noexcept
{
    return frame->processingRate;
}

int InternalPlugin::getProcessingBlockSize() const noexcept
{
    return frame->processingBlockSize;
}

float InternalPlugin::getCpuLoad() const noexcept
{
    return frame->cpuLoad;
}

bool InternalPlugin::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto main = layout.getMainOutputChannelSet();
    return main == layout.getMainInputChannelSet() && (main == juce::AudioChannelSet::stereo() || main == juce::AudioChannelSet::mono());
}

//==============================================================================
void InternalPlugin::loadOwnSettings()
{
    masterSettings = getSettings();
    builtInParams.loadSettings (masterSettings.getChildWithName (StateLoader::builtInNodeType));
    loadSettings (masterSettings);

    if (const auto map = masterSettings.getChildWithName (chainMapNodeType); chain != nullptr && map.isValid())
        chain->loadLearnt (map);
}

void InternalPlugin::saveOwnSettings()
{
    builtInParams.saveSettings (masterSettings.getOrCreateChildWithName (StateLoader::builtInNodeType, nullptr));
    saveSettings (masterSettings);

    if (chain != nullptr)
        chain->saveLearnt (masterSettings.getOrCreateChildWithName (chainMapNodeType, nullptr));

    sharedData->saveSettings();
}

void InternalPlugin::setSetting (const juce::Identifier& key, const juce::var& newValue)
{
    getSettings().setProperty (key, newValue, nullptr);
}

//==============================================================================
juce::String InternalPlugin::getPlugID() const
{
    return toKeyName (getName());
}

float InternalPlugin::getPlugVersion() const
{
    return getPluginDescription().version.getFloatValue();
}

void InternalPlugin::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = describeInternalPlugin (pluginType, getName());
}
} // namespace tessarel
