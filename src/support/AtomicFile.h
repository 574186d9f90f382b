#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
enum class FileAccess
{
    usual,
    ownerOnly
};

/** Replaces a file so that a crash or a full disk leaves the old content or the new, never a part.

    Creates missing folders. Returns false, with the old file untouched, on any failure. Any thread but the audio thread.
*/
[[nodiscard]] bool replaceFile (const juce::File& target, const void* data, size_t numBytes, FileAccess = FileAccess::usual);
[[nodiscard]] bool replaceFile (const juce::File& target, const juce::String& text);

/** Renames a file over another in one step, where juce::File::moveFileTo would delete the target first. */
[[nodiscard]] bool renameOver (const juce::File& source, const juce::File& target);
} // namespace tessarel
