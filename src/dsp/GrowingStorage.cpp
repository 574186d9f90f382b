#include "dsp/GrowingStorage.h"

namespace tessarel
{
GrowingStorage::~GrowingStorage()
{
    delete made.load();
    delete retired.load();
}

std::unique_ptr<GrowingStorage::Buffer> GrowingStorage::makeSilent (int channels, int numSamples)
{
    // Zeroed by the system, so that the part which nothing reaches takes no memory.
    auto buffer = std::make_unique<Buffer>();
    buffer->setSize (channels, numSamples, false, true);
    return buffer;
}

void GrowingStorage::reserve (int channels, int numSamples)
{
    const std::scoped_lock lock (makerLock);
    numChannels = channels;
    wantedSamples = 0;
    delete made.exchange (nullptr);
    delete retired.exchange (nullptr);
    current = makeSilent (channels, numSamples);
}

bool GrowingStorage::takeRoomFor (int numSamples) noexcept
{
    auto isReplaced = false;

    // One at a time on the way back, so the audio thread never has to free one. Mostly nothing is on its way.
    if (made.load (std::memory_order_relaxed) != nullptr && retired.load() == nullptr)
        if (std::unique_ptr<Buffer> next { made.exchange (nullptr) })
        {
            isReplaced = next->getNumSamples() > current->getNumSamples();

            if (isReplaced)
                std::swap (current, next);

            retired = next.release();
            maker.request();
        }

    if (numSamples > current->getNumSamples() && numSamples > wantedSamples)
    {
        wantedSamples = numSamples;
        maker.request();
    }

    return isReplaced;
}

void GrowingStorage::makeWhatWasAskedFor()
{
    const std::scoped_lock lock (makerLock);
    delete retired.exchange (nullptr);

    const int wanted = wantedSamples;

    if (const auto* waiting = made.load(); wanted <= 0 || (waiting != nullptr && waiting->getNumSamples() >= wanted))
        return;

    delete made.exchange (makeSilent (numChannels, wanted).release());
}
} // namespace tessarel
