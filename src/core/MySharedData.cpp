#include "core/MySharedData.h"

#include "core/EffectChain.h"
#include "core/EffectTable.h"
#include "library/LibraryManager.h"
#include "params/MidiLearner.h"
#include "style/StyleSheet.h"
#include "support/Folders.h"
#include "support/SafePaths.h"
#include "support/TreeFormats.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
namespace
{
juce::File userFile()
{
    return settingsDir().getChildFile ("user");
}

juce::File settingsFileFor (const juce::String& productName)
{
    return safeChild (settingsDir(), productName + ".settings");
}

juce::File pluginListFile()
{
    return appDir().getChildFile ("plugins.xml");
}

bool isHostAValidator()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName().containsIgnoreCase ("auval");
}
} // namespace

RecentMidi::RecentMidi()
{
    const auto placeholder = juce::MidiMessage::noteOn (1, 1, 1.0f);

    for (int i = 0; i < size; ++i)
        add (placeholder.getRawData(), placeholder.getRawDataSize());
}

void RecentMidi::add (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 1 || numBytes > 3)
        return;

    std::array<juce::uint8, 4> packed { 0, 0, 0, (juce::uint8) numBytes };
    std::copy_n (data, numBytes, packed.begin());
    messages[numAdded++ % size] = std::bit_cast<juce::uint32> (packed);
}

juce::MidiMessage RecentMidi::get (int index) const
{
    const auto packed = std::bit_cast<std::array<juce::uint8, 4>> (messages[(size_t) juce::negativeAwareModulo (index, size)].load());
    return { packed.data(), packed.back() };
}

//==============================================================================
MySharedData::MySharedData()
{
    if (const auto stored = readTreeFile (userFile()); stored.isValid())
        userData.copyPropertiesAndChildrenFrom (stored, nullptr);

    API_Adaptor::setUserData (userData);

    if (! isHostAValidator())
    {
        refreshStyleSheet();
        commandManager.registerAllCommandsForTarget (this);
        commandManager.setFirstCommandTarget (this);
    }

    library = std::make_unique<LibraryManager>();

    addPluginFormats (formatManager);
    loadPluginList();
    knownPlugins.setCustomScanner (createPluginScanner());
    knownPlugins.addChangeListener (this);

    // Only a process that plays on devices of its own has them; a host's MIDI is not ours to see.
    MidiLearner::setMidiInputCheck (
        [this]
        {
            if (deviceManager == nullptr)
                return true;

            return std::ranges::any_of (juce::MidiInput::getAvailableDevices(),
                                        [this] (const auto& input) { return deviceManager->isMidiInputDeviceEnabled (input.identifier); });
        });
}

MySharedData::~MySharedData()
{
    MidiLearner::setMidiInputCheck (nullptr);
    library.reset();
    knownPlugins.dispatchPendingMessages();
    saveSettings();
    API_Adaptor::setUserData ({});
}

void MySharedData::refreshStyleSheet()
{
    if (! isHostAValidator())
        StyleSheet::getDefault();
}

double MySharedData::getSampleRateOrDefault() const noexcept
{
    return sampleRate > 0 ? sampleRate.load() : 44100.0;
}

int MySharedData::getBlockSizeOrDefault() const noexcept
{
    return blockSize > 0 ? blockSize.load() : 512;
}

void MySharedData::setFocusedMod (AutoMod* mod)
{
    if (std::exchange (focusedMod, mod) != mod)
        sendChangeMessage();
}

int MySharedData::getMeasureLengthSamples() const noexcept
{
    // Several processors ask in every block, and the whole position is a large thing to make.
    const auto numerator = playHead.getKnownNumerator();
    const auto rate = sampleRate.load();

    if (rate <= 0 || ! numerator)
        return 44100;

    const auto beats = std::clamp (*numerator, 2, 20);
    const auto samples = rate * (60 / playHead.getKnownBpm().value_or (CustomPlayHead::defaultBpm)) * beats;
    return (int) std::clamp (samples, 1.0, std::numeric_limits<int>::max() / 16.0);
}

//==============================================================================
juce::var MySharedData::getUserProperty (const juce::Identifier& name, const juce::var& fallback) const
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    return userData.getProperty (name, fallback);
}

int MySharedData::getUserId() const
{
    return getUserProperty ("id", -1);
}

juce::String MySharedData::getUserName() const
{
    return getUserProperty ("name", getUserProperty ("user_name", {}));
}

juce::String MySharedData::getEmail() const
{
    return getUserProperty ("email", getUserProperty ("orva_id", signedOutEmail));
}

bool MySharedData::isUserAdmin() const
{
    const auto email = getUserProperty ("email", {}).toString();
    return is_Logged_In() && email.isNotEmpty() && getServiceSettings().administrators.contains (email, true);
}

void MySharedData::setUserBalance (double balance)
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    userData.setProperty ("balance", balance, nullptr);
}

void MySharedData::update_FW_UserData (const juce::ValueTree& record)
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    const auto merged = record.createCopy();

    for (int i = 0; i < merged.getNumProperties(); ++i)
        userData.setProperty (merged.getPropertyName (i), merged[merged.getPropertyName (i)], nullptr);

    for (int i = userData.getNumChildren(); --i >= 0;)
        if (merged.getChildWithName (userData.getChild (i).getType()).isValid())
            userData.removeChild (i, nullptr);

    for (const auto& child : merged)
        userData.appendChild (child.createCopy(), nullptr);
}

bool MySharedData::saveUserData() const
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    return writeTreeFile (userFile(), userData, FileAccess::ownerOnly);
}

void MySharedData::logout()
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    userData.removeAllProperties (nullptr);
    userData.removeAllChildren (nullptr);

    // Even on a full disk the next start must not find the user signed in.
    if (! saveUserData())
        userFile().deleteFile();
}

//==============================================================================
juce::ValueTree MySharedData::getSettingsFor (const juce::String& productName)
{
    const juce::ScopedLock lock (settingsLock);
    auto& settings = allSettings[productName];

    if (! settings.isValid())
        settings = readTreeFile (settingsFileFor (productName));

    if (! settings.isValid())
        settings = juce::ValueTree ("settings");

    return settings;
}

bool MySharedData::saveSettings()
{
    const juce::ScopedLock lock (settingsLock);
    auto allWritten = true;

    for (const auto& [productName, settings] : allSettings)
        if (const auto file = settingsFileFor (productName); settings.getNumProperties() + settings.getNumChildren() > 0 || file.exists())
            allWritten &= writeTreeFile (file, settings);

    return allWritten;
}

//==============================================================================
void MySharedData::loadPluginList()
{
    if (const auto xml = juce::parseXML (pluginListFile()))
        knownPlugins.recreateFromXml (*xml);

    // The stored entries for internal effects may be another version's.
    for (const auto& description : knownPlugins.getTypes())
        if (isInternalPlugin (description))
            knownPlugins.removeType (description);

    AddNativePlugs (knownPlugins);
}

void MySharedData::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (! replaceFile (pluginListFile(), knownPlugins.createXml()->toString()))
        juce::Logger::writeToLog ("Could not write " + pluginListFile().getFullPathName());
}

juce::Array<juce::PluginDescription> MySharedData::getEffectsList() const
{
    auto types = knownPlugins.getTypes();
    types.removeIf ([] (const auto& type) { return type.isInstrument; });
    return types;
}

juce::Array<juce::PluginDescription> MySharedData::getInstrumentsList() const
{
    auto types = knownPlugins.getTypes();
    types.removeIf ([] (const auto& type) { return ! type.isInstrument; });
    return types;
}

void MySharedData::clearPluginList()
{
    knownPlugins.clear();
    AddNativePlugs (knownPlugins);
}

//==============================================================================
juce::AudioDeviceManager& MySharedData::getDeviceManager()
{
    if (deviceManager == nullptr)
        deviceManager = std::make_unique<juce::AudioDeviceManager>();

    return *deviceManager;
}

void MySharedData::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo& info)
{
    info.setInfo ("Manage Plugins", "Manage the plugin list", "General", 0);
}

bool MySharedData::perform (const InvocationInfo& invocation)
{
    if (invocation.commandID != managePluginsCommand)
        return false;

    openPluginListWindow();
    return true;
}
} // namespace tessarel
