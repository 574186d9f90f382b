#pragma once

#include "web/API_Adaptor.h"

namespace tessarel
{
/** Fetches every preset of a pack, with its audio, on a thread and with a web client of its own.

    Start and cancel it on the message thread; any thread may ask how it is doing.
*/
class PackDownloader final : private juce::Thread,
                             private juce::ChangeListener
{
public:
    /** The library's listeners hear when a pack is complete. */
    explicit PackDownloader (juce::ChangeBroadcaster& library);
    ~PackDownloader() override;

    /** Takes a copy of the pack's node. */
    void start (juce::ValueTree packToFetch);

    /** What has arrived stays. */
    void cancel();

    bool isDownloading (int packId) const { return isActive && activePackId == packId; }

    /** The share of the pack's presets that came before the one asked for last. */
    float getProgress() const { return progress; }

private:
    void run() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void requestPreset (const juce::String& name);
    bool waitUntilPendingIsAtMost (int count);

    juce::ChangeBroadcaster& manager;
    API_Adaptor api;
    juce::ValueTree pack;

    std::atomic<bool> isActive { false };
    std::atomic<int> activePackId { -1 };
    std::atomic<float> progress { 0 };
};
} // namespace tessarel
