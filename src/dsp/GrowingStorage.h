#pragma once

#include "support/DeferredCall.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <mutex>

namespace tessarel
{
/** Silent samples that the audio thread uses within what is reserved, and that grow without it allocating.

    When the audio thread asks for more than there is, the message thread makes larger storage; a later call of the audio thread
    takes it in and hands back the old one, which the message thread frees. Until then the old storage stays in use.
*/
class GrowingStorage
{
public:
    GrowingStorage() = default;
    ~GrowingStorage();

    /** Not while processing. Made at once, silent, and nothing asked for is pending any more. */
    void reserve (int numChannels, int numSamples);

    /** Audio thread. Takes in storage that was made since the last call, and asks for more when `numSamples` do not fit.
        Returns whether the storage was replaced: it is silent then, and whatever pointed into the old must point into it.
    */
    bool takeRoomFor (int numSamples) noexcept;

    /** Audio thread. */
    int getNumSamples() const noexcept { return current->getNumSamples(); }
    float* const* getWritePointers() noexcept { return current->getArrayOfWritePointers(); }

private:
    using Buffer = juce::AudioBuffer<float>;

    static std::unique_ptr<Buffer> makeSilent (int numChannels, int numSamples);
    void makeWhatWasAskedFor();

    std::unique_ptr<Buffer> current = std::make_unique<Buffer>();
    std::atomic<int> numChannels { 0 }, wantedSamples { 0 };

    // Owning pointers in transit: the storage on its way to the audio thread, and the one it gave up.
    std::atomic<Buffer*> made { nullptr }, retired { nullptr };

    /** Between a prepare and the message thread. */
    std::mutex makerLock;

    DeferredCall maker { [this] { makeWhatWasAskedFor(); } };

    JUCE_DECLARE_NON_COPYABLE (GrowingStorage)
};
} // namespace tessarel
