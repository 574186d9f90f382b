#pragma once

#include <juce_core/juce_core.h>

#include <deque>

namespace tessarel
{
/** A request or a download is cancelled as soon as its thread is told to stop; past this the stop of the web service's client
    and of its downloads is reported.
*/
inline constexpr int clientStopTimeoutMs = 10'000;

/** The downloads of one client: up to 32 at once, each on a thread of its own, and the rest waiting their turn.

    A download is written to a ".tmp" file beside its target and renamed when it is whole, so a target is never seen
    half written and a failure never costs the file that was there. Any thread may call in.
*/
class DownloadPool
{
public:
    /** All are called on a download's thread. */
    struct Callbacks
    {
        std::function<void (int percent)> progress;

        /** Comes while the download still counts as running. */
        std::function<void (const juce::File& target, bool success)> finished;

        /** Comes when it no longer does. */
        std::function<void()> ended;
    };

    explicit DownloadPool (Callbacks);
    ~DownloadPool();

    /** Does nothing while the target is being fetched, nor when it exists and is not a preset. */
    void start (const juce::URL&, const juce::File& target);

    /** No file stands for any download. */
    bool isDownloading (const juce::File& target) const;
    void cancel (const juce::File& target);

    /** Running and waiting. */
    int getNumDownloads() const;

    static constexpr size_t maxRunning = 32;

private:
    struct Download
    {
        juce::URL url;
        juce::File target;
    };

    class Task;

    void startWaitingDownloads();
    bool fetch (const Download&) const;

    const Callbacks callbacks;
    juce::CriticalSection downloadLock;
    std::deque<Download> waiting;
    std::vector<std::unique_ptr<Task>> downloadTasks;

    JUCE_DECLARE_NON_COPYABLE (DownloadPool)
};
} // namespace tessarel
