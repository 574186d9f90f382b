#include "library/AudioScanner.h"

#include "library/LibraryManager.h"

namespace tessarel
{
AudioScanner::AudioScanner (LibraryManager& owner, juce::StringArray folderPaths)
    : Thread ("Audio Scanner"), manager (owner), folders (std::move (folderPaths))
{}

AudioScanner::~AudioScanner()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void AudioScanner::run()
{
    const auto extensions = manager.formatManager.getWildcardForAllFormats().removeCharacters ("*");

    // Every file is visited, so that a stop is noticed in a large folder without audio too.
    for (const auto& folder : folders)
    {
        for (const auto& entry :
             juce::RangedDirectoryIterator (juce::File (folder), true, "*", juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
        {
            if (threadShouldExit())
                return;

            if (entry.getFile().hasFileExtension (extensions))
                manager.addAudio (entry.getFile(), false);
        }
    }
}
} // namespace tessarel
