#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  How the names and links of the web service map onto local files. Any thread may call these. */
namespace tessarel
{
/** A name as it is shown and filed: "my_cool preset" and "myCoolPreset" both give "My Cool Preset". */
juce::String toProperName (const juce::String& text);

/** Turns a path that was written on Windows into this platform's form. */
juce::String cleanFilePath (const juce::String& path);

/** A product's name as the service knows it, without a leading "FW ". */
juce::String withoutProductPrefix (const juce::String& productName);

/** Where a link is kept once it has been downloaded; no file when that would lie outside its folder. */
juce::File getLocalFileForDownload (const juce::URL&);

/** product/pack/name.fx in the presets folder; no file unless all are plain names. The pack may be empty. */
juce::File getPresetLocation (const juce::String& product, const juce::String& pack, const juce::String& name);

/** The tree in a preset file, whatever its root tag; invalid when it does not parse or the root has no attributes. */
juce::ValueTree readPresetFile (const juce::File&);

inline constexpr auto presetExtension = ".fx";

/** A preset's name is its file's, and no file system takes a name longer than 255 bytes: a longer one is damage. */
inline constexpr auto maxPresetNameBytes = 255;
} // namespace tessarel
