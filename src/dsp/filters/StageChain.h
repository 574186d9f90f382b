#pragma once

#include "dsp/filters/CascadedSVF.h"

namespace tessarel
{

/** Clean cascades in series on a stereo block, run side by side rather than one after another.

    The stages of each channel share the lanes of a register, each stage a little behind the one before it, so that no stage
    waits for the one before it to finish its sample. Each lane does what CleanSVF::processSample() does for its stage, so the
    block comes out the same to the bit as from the filters one at a time. Audio thread; it allocates nothing.
*/
class StageChain
{
public:
    /** The block that the stages queued from now on filter in place. Its channels are not touched until a pair joins. */
    void start (juce::AudioBuffer<float>& block) noexcept;

    /** Queues the stages of two channels' models, which must not be given new parameters during the block. False, with nothing
        queued, for models other than clean cascades, for channels of unequal stage counts and for a block of one channel.
    */
    bool add (FilterTopology& left, FilterTopology& right) noexcept { return add (left.asCleanSVF(), right.asCleanSVF()); }

    /** The same for models already known as clean cascades, or not (null). */
    bool add (CleanSVF* left, CleanSVF* right) noexcept;

    /** Filters the block through whatever is queued. Call it before anything else filters the block, and at its end. */
    void flush() noexcept;

    /** Stages that one pass over the block runs. */
    static constexpr size_t numLanes = 4;

private:
    struct QueuedStage
    {
        CleanSVF* left;
        CleanSVF* right;
        size_t index;
    };

    template <size_t numStages>
    void run (const std::array<float*, 2>& channels, size_t numSamples) noexcept;

    juce::AudioBuffer<float>* block = nullptr;
    std::array<QueuedStage, numLanes> queue {};
    size_t numQueued = 0;
};

} // namespace tessarel
