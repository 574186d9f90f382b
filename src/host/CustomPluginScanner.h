#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel
{
/** Examines one plug-in file for the known list, on the thread that drives the scan.

    The stand-alone application has a second copy of itself do the examining, so that a plug-in that crashes takes only that
    copy down. Inside a host there is no program to start, and it is done in this process.
*/
class CustomPluginScanner final : public juce::KnownPluginList::CustomScanner
{
public:
    /** Without a program, plug-ins are examined in this process. */
    explicit CustomPluginScanner (juce::File workerProgram = {});
    ~CustomPluginScanner() override;

    /** Returns false when the plug-in brought the worker down. */
    bool findPluginTypesFor (juce::AudioPluginFormat&, juce::OwnedArray<juce::PluginDescription>& result,
                             const juce::String& fileOrIdentifier) override;
    void scanFinished() override;

private:
    class Superprocess;

    const juce::File workerProgram;
    std::mutex coordinatorLock; ///< A scan may run on several threads.
    std::unique_ptr<Superprocess> coordinator;
};

/** If the command line is that of a scanner's worker, makes this process one and returns true. */
bool checkPluginScannerWorker (const juce::String& commandLine);
} // namespace tessarel
