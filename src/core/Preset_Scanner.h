#pragma once

#include "web/API_Adaptor.h"

namespace tessarel
{
class InternalPlugin;

/** The content staff's maintenance jobs: they bring preset files and the store into agreement, and build pack installers.

    A job runs on this thread and drives the processor as a user would, one preset at a time. It does so with the message
    thread locked, so that no editor sees half a step and the processor cannot be deleted meanwhile.
*/
class Preset_Scanner final : public juce::Thread
{
public:
    enum class Job : int
    {
        refreshCurrent,
        refreshAll,
        downloadPack,
        exportCurrent,
        exportAll
    };

    explicit Preset_Scanner (InternalPlugin&);
    ~Preset_Scanner() override;

    /** Message thread. Ends the job that is running first. */
    void start (Job);

private:
    void run() override;
    void stop();

    void refreshCurrentPreset();
    void refreshAllPresets();
    void downloadPresetsInAllPacks();
    void exportPreset (const juce::String& name);
    void exportAsset (const juce::ValueTree& asset, const juce::File& packRoot);
    void exportAllPacks();
    void zip_all_packs();

    /** These return false when they failed, or the job has been told to stop. */
    bool withOwner (const std::function<bool()>& step);
    bool waitUntilSettled();
    bool loadSync (const juce::String& name);
    bool saveSync (const juce::String& name, bool upload);
    bool moveIntoPack (const juce::String& name, const juce::String& pack);
    bool isCurrent (const juce::String& name) const;

    InternalPlugin& owner;
    const juce::String product;
    const juce::File installersFolder; ///< This product's.
    API_Adaptor scannerAdaptor;
    Job job = Job::refreshCurrent;
};
} // namespace tessarel
