#include "support/LockFreeQueue.h"

namespace tessarel
{
LockFreeQueue::LockFreeQueue (int numSlots) : fifo (std::max (2, numSlots)), slots ((size_t) fifo.getTotalSize()) {}

void LockFreeQueue::setTotalSize (int numSlots)
{
    std::vector<float> fresh ((size_t) std::max (2, numSlots));

    const juce::SpinLock::ScopedLockType writer (writerGuard), reader (readerGuard);
    slots.swap (fresh);
    fifo.setTotalSize ((int) slots.size());
}

int LockFreeQueue::getTotalSize() const
{
    const juce::SpinLock::ScopedLockType reader (readerGuard);
    return fifo.getTotalSize();
}

void LockFreeQueue::writeTo (const float* values, int count)
{
    const juce::SpinLock::ScopedTryLockType writer (writerGuard);

    // A queue that nobody reads fills up, and then costs no more than this.
    if (! writer.isLocked() || count <= 0 || fifo.getFreeSpace() == 0)
        return;

    const auto offered = std::min (count, fifo.getTotalSize() - 1);
    values += count - offered;

    const auto room = fifo.write (offered);
    std::copy_n (values, room.blockSize1, slots.data() + room.startIndex1);
    std::copy_n (values + room.blockSize1, room.blockSize2, slots.data() + room.startIndex2);
}

int LockFreeQueue::getNumReady() const
{
    const juce::SpinLock::ScopedTryLockType reader (readerGuard);
    return reader.isLocked() ? fifo.getNumReady() : 0;
}

void LockFreeQueue::discard (int count)
{
    if (const juce::SpinLock::ScopedTryLockType reader (readerGuard); reader.isLocked())
        fifo.finishedRead (std::clamp (count, 0, fifo.getNumReady()));
}

int LockFreeQueue::readFrom (float* destination, int count)
{
    const juce::SpinLock::ScopedTryLockType reader (readerGuard);

    if (! reader.isLocked() || count <= 0)
        return 0;

    const auto ready = fifo.read (count);
    std::copy_n (slots.data() + ready.startIndex1, ready.blockSize1, destination);
    std::copy_n (slots.data() + ready.startIndex2, ready.blockSize2, destination + ready.blockSize1);
    return ready.blockSize1 + ready.blockSize2;
}

int LockFreeQueue::readToArray (std::span<float> ring, int index)
{
    if (index < 0 || ring.empty())
        return 0;

    const auto size = (int) ring.size();
    const auto waiting = getNumReady();
    const auto count = std::min (waiting, size);
    discard (waiting - count);

    const auto start = index % size;
    const auto beforeWrap = readFrom (ring.data() + start, std::min (count, size - start));
    return beforeWrap + readFrom (ring.data(), count - beforeWrap);
}
} // namespace tessarel
