#pragma once

#include "core/CrashHandler.h"
#include "core/CustomPlayHead.h"
#include "mods/AutoMod.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace tessarel
{
class LibraryManager;

/** The last few MIDI messages that came in. Audio threads add to it, and any thread may read. */
class RecentMidi
{
public:
    static constexpr int size = 20;

    RecentMidi();

    /** Ignores a message of more than three bytes. */
    void add (const juce::uint8* data, int numBytes) noexcept;

    juce::MidiMessage get (int index) const;
    int getNextIndex() const noexcept { return (int) (numAdded % size); }

private:
    std::array<std::atomic<juce::uint32>, size> messages;
    std::atomic<juce::uint64> numAdded { 0 };
};

/** What all processors and views of a process share. Hold a juce::SharedResourcePointer to reach it.

    The atomics, the play head and the queries of the transport are for any thread; the user record and the plug-in list for
    any but the audio thread; the rest for the message thread.
*/
class MySharedData final : public juce::ChangeBroadcaster,
                           public juce::ApplicationCommandTarget,
                           private juce::ChangeListener
{
public:
    MySharedData();
    ~MySharedData() override;

    //==============================================================================
    /** The processing rate and block size of the processor prepared last; 0 until there is one. */
    std::atomic<double> sampleRate { 0 };
    std::atomic<int> blockSize { 0 };

    double getSampleRateOrDefault() const noexcept;
    int getBlockSizeOrDefault() const noexcept;

    CustomPlayHead playHead;

    /** 44100 while the sample rate or the time signature is unknown. */
    int getMeasureLengthSamples() const noexcept;

    RecentMidi recentMidi;

    //==============================================================================
    /** The administrator menu's switches. */
    std::atomic<bool> showDebug { false }, noGraphPainting { false }, noAudioProcessing { false };

    /** The one modulator being edited, in any rack of the process; null when there is none. A change sends the change message. */
    AutoMod* getFocusedMod() const noexcept { return focusedMod; }
    void setFocusedMod (AutoMod*);

    /** While on, a press on a control links the focused modulator to it. */
    bool linkMode = false;
    juce::Colour linkColour;

    juce::WeakReference<MidiParam> lastTouchedParam;

    /** Makes a StyleSheet the default look-and-feel, unless it is one or the host is a validator. */
    static void refreshStyleSheet();

    //==============================================================================
    /** The record itself, not a copy. Whoever changes it holds API_Adaptor::getUserDataLock(). */
    juce::ValueTree getUserData() const { return userData; }

    /** -1 while nobody is signed in. */
    int getUserId() const;
    bool is_Logged_In() const { return getUserId() != -1; }
    bool isUserAdmin() const;
    juce::String getUserName() const;
    juce::String getEmail() const;

    void setUserBalance (double);

    /** Merges a record from the web service. Its children replace those of the same type. */
    void update_FW_UserData (const juce::ValueTree&);
    bool saveUserData() const;
    void logout();

    /** Set by the first processor that asks the service about the signed-in user. */
    std::atomic<bool> userMetadataRequested { false };

    //==============================================================================
    /** Never null. */
    LibraryManager* getLibrary() const noexcept { return library.get(); }

    //==============================================================================
    /** A product's settings, read from its file on first use. */
    juce::ValueTree getSettingsFor (const juce::String& productName);

    /** Writes every tree that getSettingsFor() has handed out. Returns false if any could not be written. */
    bool saveSettings();

    //==============================================================================
    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownPlugins;

    juce::Array<juce::PluginDescription> getEffectsList() const;
    juce::Array<juce::PluginDescription> getInstrumentsList() const;

    /** Leaves only the internal effects. */
    void clearPluginList();

    //==============================================================================
    /** Opens no device by itself. */
    juce::AudioDeviceManager& getDeviceManager();

    static constexpr juce::CommandID managePluginsCommand = 204;
    juce::ApplicationCommandManager commandManager;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.add (managePluginsCommand); }
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
    bool perform (const InvocationInfo&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void loadPluginList();
    juce::var getUserProperty (const juce::Identifier&, const juce::var& fallback) const;

    CrashHandler crashHandler;
    juce::WeakReference<AutoMod> focusedMod;
    juce::ValueTree userData { "userData" };

    juce::CriticalSection settingsLock;
    std::map<juce::String, juce::ValueTree> allSettings;

    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    std::unique_ptr<LibraryManager> library;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySharedData)
};
} // namespace tessarel
