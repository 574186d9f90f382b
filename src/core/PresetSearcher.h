#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <deque>

namespace tessarel
{
class InternalPlugin;
class PresetCatalogue;
class PresetIndex;

/** Keeps a processor's PresetIndex in step with the preset folders, on a thread that exists only while there is work.

    The thread calls nothing virtual on the processor, whose subclass may be going away. Any thread but the audio thread
    may ask for a job.
*/
class PresetSearcher final : private juce::Thread,
                             private juce::Timer
{
public:
    PresetSearcher (InternalPlugin&, PresetIndex&);
    ~PresetSearcher() override;

    /** Lists the preset files, and gives the user's their proper names. */
    void startQuickRefresh();

    /** Does that, fills in the entries from their files and cleans the index; a little later, when the host has settled. */
    void scheduleDeepRefresh();

    /** The matches are appended to `results` on the searcher's thread. */
    void triggerSearch (const juce::String& text, juce::ValueTree results);

    bool isBusy() const;

private:
    void run() override;
    void timerCallback() override;

    void addJob (std::function<void()>);
    std::function<void()> takeJob();

    PresetCatalogue quickRefresh();
    void deepRefresh();
    void fillFromFile (juce::ValueTree entry, const juce::File&);
    void fillFromPreset (juce::ValueTree entry, const juce::ValueTree& preset, const juce::File&);

    InternalPlugin& owner;
    PresetIndex& index;

    mutable std::mutex jobLock;
    std::deque<std::function<void()>> jobs;
    bool isWorking = false;
    std::atomic<bool> quickRefreshIsQueued { false };
};
} // namespace tessarel
