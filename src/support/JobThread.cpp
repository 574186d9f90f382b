#include "support/JobThread.h"

namespace tessarel
{
JobThread::~JobThread()
{
    stopThread (-1);
}

void JobThread::add (std::function<void()> job)
{
    const std::scoped_lock lock (queueLock);
    queue.push_back (std::move (job));
    ++numUnfinished;

    if (! isThreadRunning())
        startThread();

    notify();
}

std::function<void()> JobThread::takeJob()
{
    const std::scoped_lock lock (queueLock);

    if (queue.empty())
        return nullptr;

    auto job = std::move (queue.front());
    queue.pop_front();
    return job;
}

void JobThread::run()
{
    while (! threadShouldExit())
    {
        if (const auto job = takeJob())
        {
            job();
            --numUnfinished;
        }
        else
        {
            wait (-1);
        }
    }
}
} // namespace tessarel
