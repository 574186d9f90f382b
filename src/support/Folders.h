#pragma once

#include <juce_core/juce_core.h>

/*  Where Tessarel keeps its files. These only name folders and create nothing. Any thread but the audio thread. */

namespace tessarel
{
/** The maker's folder in the user's application data. */
juce::File appDir();

juce::File presetDir();
juce::File downloadDirectory();
juce::File mediaDirectory();
juce::File settingsDir();
juce::File libraryDir();
juce::File updateDir();
juce::File crashLogFile();

/** Content installed for all users, laid out like the user's own. */
juce::File factoryPresetDir();
juce::File factoryDownloadsDir();

/** Lets tests and tools move the machine-wide data folder. Call it before any other thread starts. */
void setMachineDataFolder (const juce::File&);

inline constexpr std::array audio_exts { ".wav", ".aif", ".aiff", ".flac", ".mp3" };
inline constexpr std::array image_exts { ".jpg", ".jpeg", ".png" };
} // namespace tessarel
