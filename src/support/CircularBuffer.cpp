#include "support/CircularBuffer.h"

#if ! (defined(__GNUC__) || defined(__clang__)) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

namespace tessarel
{
namespace
{
/*  Short blocks are common, so a stretch costs one plain loop a channel and nothing else. The samples are those of JUCE's ramps to
    the bit: a steady gain still multiplies, even by 1, so that with denormals switched off a denormal comes out as 0 either way,
    and a moving gain steps sample by sample as JUCE's does.
*/
struct Copy
{
    static void apply (float& destination, float value) noexcept { destination = value; }
};

struct Add
{
    static void apply (float& destination, float value) noexcept { destination += value; }
};

template <typename Operation>
void transferStretch (float* destination, const float* source, int length, float startGain, float endGain) noexcept
{
    if (juce::exactlyEqual (startGain, endGain))
    {
        for (int i = 0; i < length; ++i)
            Operation::apply (destination[i], source[i] * startGain);

        return;
    }

    const auto increment = (endGain - startGain) / (float) length;

    for (int i = 0; i < length; ++i, startGain += increment)
        Operation::apply (destination[i], startGain * source[i]);
}

/** An index of 0 or more, brought into the ring. Most are in it already, and a division costs more than the rest of a short block's
    set-up.
*/
int wrapIntoRing (int index, int ringLength) noexcept
{
    return index < ringLength ? index : index % ringLength;
}

struct Channels
{
    float* const* destinations;
    const float* const* sources;
    int numChannels;
};

/** Runs from `index` on in the ring, stretch by stretch between the wraps, and from the start of the block. */
template <typename Operation, bool isIntoRing>
void transfer (const Channels& channels, int index, int ringLength, int total, float startGain, float endGain) noexcept
{
    const auto isSteady = juce::exactlyEqual (startGain, endGain);

    // Most blocks: one steady stretch.
    if (isSteady && total <= ringLength - index)
    {
        const auto destinationIndex = isIntoRing ? index : 0, sourceIndex = isIntoRing ? 0 : index;

        for (int channel = 0; channel < channels.numChannels; ++channel)
            transferStretch<Operation> (channels.destinations[channel] + destinationIndex, channels.sources[channel] + sourceIndex, total,
                                        startGain, startGain);

        return;
    }

    const auto gainAt = [=] (int sample) { return std::lerp (startGain, endGain, (float) sample / (float) total); };

    for (int done = 0; done < total; index = 0)
    {
        const auto length = std::min (total - done, ringLength - index);
        const auto from = isSteady ? startGain : gainAt (done), to = isSteady ? endGain : gainAt (done + length);
        const auto destinationIndex = isIntoRing ? index : done, sourceIndex = isIntoRing ? done : index;

        for (int channel = 0; channel < channels.numChannels; ++channel)
            transferStretch<Operation> (channels.destinations[channel] + destinationIndex, channels.sources[channel] + sourceIndex, length,
                                        from, to);

        done += length;
    }
}

template <typename Operation>
void intoRing (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain, float endGain)
{
    const auto ringLength = ring.getNumSamples(), total = block.getNumSamples();
    const auto numChannels = std::min (ring.getNumChannels(), block.getNumChannels());

    if (writeIndex < 0 || ringLength == 0 || total <= 0 || numChannels == 0)
        return;

    const auto index = wrapIntoRing (writeIndex, ringLength);

    transfer<Operation, true> ({ ring.getArrayOfWritePointers(), block.getArrayOfReadPointers(), numChannels }, index, ringLength, total,
                               startGain, endGain);

    // A write is most often followed by the next stretch.
    PrefetchCircularBuffer (ring, wrapIntoRing (index + total, ringLength), total);
}

template <typename Operation>
void outOfRing (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain, float endGain)
{
    const auto ringLength = ring.getNumSamples(), total = block.getNumSamples();
    const auto numChannels = std::min (ring.getNumChannels(), block.getNumChannels());

    if (readIndex < 0 || readIndex >= ringLength || total <= 0 || numChannels == 0)
        return;

    transfer<Operation, false> ({ block.getArrayOfWritePointers(), ring.getArrayOfReadPointers(), numChannels }, readIndex, ringLength,
                                total, startGain, endGain);

    // A steady read is followed by the next stretch.
    PrefetchCircularBuffer (ring, wrapIntoRing (readIndex + total, ringLength), total);
}
} // namespace

void PrefetchCircularBuffer (std::span<const float> ring, int index, int numSamples) noexcept
{
    constexpr int samplesPerLine = 64 / sizeof (float), mostSamples = 64;
    const auto ringLength = (int) ring.size();

    if (! juce::isPositiveAndBelow (index, ringLength) || numSamples <= 0)
        return;

    // The first sample of every line in the stretch, and its last.
    const auto last = std::min ({ numSamples, mostSamples, ringLength }) - 1;

    for (int offset = 0; offset < last + samplesPerLine; offset += samplesPerLine)
    {
        const auto at = index + std::min (offset, last);
        const auto* line = ring.data() + (at < ringLength ? at : at - ringLength);
#if defined(__GNUC__) || defined(__clang__)
        __builtin_prefetch (line);
#elif defined(_M_X64) || defined(_M_IX86)
        _mm_prefetch (reinterpret_cast<const char*> (line), _MM_HINT_T0);
#endif
    }
}

void PrefetchCircularBuffer (const juce::AudioBuffer<float>& ring, int index, int numSamples) noexcept
{
    for (int channel = 0; channel < ring.getNumChannels(); ++channel)
        PrefetchCircularBuffer ({ ring.getReadPointer (channel), (size_t) ring.getNumSamples() }, index, numSamples);
}

void clearEveryPage (juce::AudioBuffer<float>& ring) noexcept
{
    // A buffer marked clear would skip the writes.
    ring.setNotClear();
    ring.clear();
}

void CopyToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                           float endGain)
{
    intoRing<Copy> (ring, writeIndex, block, startGain, endGain);
}

void CopyFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                             float endGain)
{
    outOfRing<Copy> (block, ring, readIndex, startGain, endGain);
}

void AddToCircularBuffer (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                          float endGain)
{
    intoRing<Add> (ring, writeIndex, block, startGain, endGain);
}

void AddFromCircularBuffer (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                            float endGain)
{
    outOfRing<Add> (block, ring, readIndex, startGain, endGain);
}
} // namespace tessarel
