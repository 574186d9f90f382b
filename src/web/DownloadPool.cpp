#include "web/DownloadPool.h"

#include "support/AtomicFile.h"
#include "support/BackgroundRelease.h"
#include "support/ThreadStops.h"
#include "web/HttpTransport.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
bool isPreset (const juce::File& target)
{
    return target.hasFileExtension (presetExtension);
}

/** The task that asks may be stopping, so what was read is freed without it. */
bool isWholePreset (const juce::File& file)
{
    auto preset = readPresetFile (file);
    const auto isWhole = preset.isValid();
    releaseInBackground (std::move (preset));
    return isWhole;
}

/** Creates the file that a download is written to. Another client may be fetching the same target. */
juce::File createPartialFile (const juce::File& target)
{
    static juce::CriticalSection namingLock;
    const juce::ScopedLock lock (namingLock);

    const auto partial = target.getParentDirectory().getNonexistentChildFile (target.getFileName(), ".tmp");
    return partial.create().wasOk() ? partial : juce::File();
}

bool matches (const juce::File& target, const juce::File& wanted)
{
    return wanted == juce::File() || target == wanted;
}
} // namespace

/** A thread that fetches waiting downloads until none is left. */
class DownloadPool::Task final : public juce::Thread
{
public:
    Task (DownloadPool& owner, Download first) : juce::Thread ("API download"), current (std::move (first)), pool (owner) { startThread(); }

    ~Task() override { stopThreadWithin (*this, clientStopTimeoutMs); }

    std::optional<Download> current; // Under the pool's lock. Only this task's thread changes it.

private:
    void run() override
    {
        while (current)
        {
            pool.callbacks.finished (current->target, pool.fetch (*current));
            takeNext();
            pool.callbacks.ended();
        }
    }

    void takeNext()
    {
        const juce::ScopedLock lock (pool.downloadLock);
        current.reset();

        if (! pool.waiting.empty() && ! threadShouldExit())
        {
            current = std::move (pool.waiting.front());
            pool.waiting.pop_front();
        }
    }

    DownloadPool& pool;
};

//==============================================================================
DownloadPool::DownloadPool (Callbacks callbacksToUse) : callbacks (std::move (callbacksToUse)) {}

DownloadPool::~DownloadPool()
{
    cancel ({});
    downloadTasks.clear();
}

void DownloadPool::start (const juce::URL& url, const juce::File& target)
{
    const juce::ScopedLock lock (downloadLock);

    if (target == juce::File() || isDownloading (target) || (target.exists() && ! isPreset (target)))
        return;

    waiting.push_back ({ url, target });
    startWaitingDownloads();
}

void DownloadPool::startWaitingDownloads()
{
    const juce::ScopedLock lock (downloadLock);
    std::erase_if (downloadTasks, [] (const auto& task) { return ! task->current; });

    for (; ! waiting.empty() && downloadTasks.size() < maxRunning; waiting.pop_front())
        downloadTasks.push_back (std::make_unique<Task> (*this, waiting.front()));
}

bool DownloadPool::isDownloading (const juce::File& target) const
{
    const juce::ScopedLock lock (downloadLock);

    return std::ranges::any_of (waiting, [&] (const auto& download) { return matches (download.target, target); })
           || std::ranges::any_of (downloadTasks,
                                   [&] (const auto& task) { return task->current && matches (task->current->target, target); });
}

int DownloadPool::getNumDownloads() const
{
    const juce::ScopedLock lock (downloadLock);
    return (int) waiting.size() + (int) std::ranges::count_if (downloadTasks, [] (const auto& task) { return task->current.has_value(); });
}

void DownloadPool::cancel (const juce::File& target)
{
    std::vector<std::unique_ptr<Task>> cancelled;

    {
        const juce::ScopedLock lock (downloadLock);
        std::erase_if (waiting, [&] (const auto& download) { return matches (download.target, target); });

        // All are told before any is waited for, so that they wind down together.
        for (auto& task : downloadTasks)
        {
            if (task->current && matches (task->current->target, target))
            {
                task->signalThreadShouldExit();
                cancelled.push_back (std::move (task));
            }
        }

        std::erase (downloadTasks, nullptr);
        startWaitingDownloads();
    }

    // Outside the lock, which a task takes on its way out.
    cancelled.clear();
}

bool DownloadPool::fetch (const Download& download) const
{
    const auto partial = createPartialFile (download.target);

    if (partial == juce::File())
        return false;

    const juce::ScopeGuard removePartial { [&partial] { partial.deleteFile(); } };

    const auto reportProgress = [this] (juce::int64 bytesDone, juce::int64 bytesInAll)
    { callbacks.progress (bytesInAll > 0 ? (int) ((double) bytesDone * 100.0 / (double) bytesInAll) : 100); };

    {
        juce::FileOutputStream output (partial);

        if (! output.openedOk() || ! http::get (download.url, download.target, output, reportProgress))
            return false;

        output.flush();

        if (output.getStatus().failed())
            return false;
    }

    if (isPreset (download.target) && ! isWholePreset (partial))
        return false;

    return renameOver (partial, download.target);
}
} // namespace tessarel
