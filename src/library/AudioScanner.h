#pragma once

#include <juce_core/juce_core.h>

namespace tessarel
{
class LibraryManager;

/** Audio of this length or more is a track; anything shorter is a sample. */
inline constexpr double shortestTrackSeconds = 60;

/** A thread that walks folders and files the audio it finds in the library. It holds the library's lock only entry by entry. */
class AudioScanner final : public juce::Thread
{
public:
    AudioScanner (LibraryManager&, juce::StringArray folderPaths);
    ~AudioScanner() override;

private:
    void run() override;

    LibraryManager& manager;
    const juce::StringArray folders;
};
} // namespace tessarel
