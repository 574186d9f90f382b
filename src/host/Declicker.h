#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tessarel
{
/** Hides the step that a slot makes when its processor is replaced or removed between two blocks.

    It watches what the slot adds to the signal. When that jumps, the difference is put back and let down to nothing over a few
    milliseconds. expectJump() is for whoever swaps the processor; the rest for the audio thread.
*/
class Declicker
{
public:
    void expectJump() noexcept { hasJumped = true; }
    bool isIdle() const noexcept { return ! hasJumped && samplesLeft == 0; }

    /** Before and after the slot's work, on a block that is not empty. */
    void noteInput (const juce::AudioBuffer<float>&) noexcept;

    void smoothOutput (juce::AudioBuffer<float>& block) noexcept
    {
        // The exchange is a locked instruction and a jump is rare, so the flag is looked at first.
        if (samplesLeft == 0 && ! hasJumped.load (std::memory_order_relaxed))
            noteOutput (block);
        else
            smoothJump (block);
    }

private:
    /** What the slot added at the end of the block, which is all that a block without a jump to smooth need leave behind. */
    void noteOutput (const juce::AudioBuffer<float>&) noexcept;
    void smoothJump (juce::AudioBuffer<float>&) noexcept;

    struct Channel
    {
        float firstInput = 0, lastInput = 0, lastAdded = 0, step = 0;
    };

    std::array<Channel, 2> channels;
    std::atomic<bool> hasJumped { false };
    int samplesLeft = 0;
};
} // namespace tessarel
