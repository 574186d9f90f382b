#pragma once

#include <juce_core/juce_core.h>
#include <span>

namespace tessarel
{
/** Carries floats from one writer, the audio thread, to one reader, a display. Neither ever waits.

    A queue of n slots holds n - 1 values. Any other thread may resize it; what is written or read meanwhile is lost.
*/
class LockFreeQueue final : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LockFreeQueue>;

    explicit LockFreeQueue (int numSlots = 1000);

    /** Allocates, and discards what is queued. */
    void setTotalSize (int numSlots);
    int getTotalSize() const;

    /** Writer. Drops what finds no room; of more values than the queue can ever hold it offers the newest. */
    void writeTo (const float* values, int count);
    void write (float value) { writeTo (&value, 1); }

    /** Reader. */
    int getNumReady() const;
    void discard (int count);

    /** Reader. Reads up to `count` values, oldest first, and returns how many. */
    int readFrom (float* destination, int count);

    /** Reader. Reads all waiting values into a ring from `index` on, skipping the oldest when they do not fit. Returns how many. */
    int readToArray (std::span<float> ring, int index);
    int readToArray (juce::Array<float>& ring, int index) { return readToArray ({ ring.data(), (size_t) ring.size() }, index); }

private:
    juce::AbstractFifo fifo;
    std::vector<float> slots;
    juce::SpinLock writerGuard, readerGuard; // Only a resize ever contends for them.
};
} // namespace tessarel
