#pragma once

#include <juce_core/juce_core.h>

/*  Pack installers: ".zip" files whose paths are relative to the application folder. Any thread but the audio thread. */

namespace tessarel
{
/** Unpacks the plain files below "Presets", "Downloads" and "Samples", and overwrites nothing in a "User" pack.

    Returns false when the archive holds no such file, or one of them could not be written.
*/
bool installPackArchive (const juce::File& archive);

/** Makes an archive of everything below a folder. */
bool writePackArchive (const juce::File& folder, const juce::File& archive);
} // namespace tessarel
