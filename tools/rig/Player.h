#pragma once

#include "core/MySharedData.h"

namespace tessarel
{
/** Plays the part of a host for one processor: prepares it, runs a transport from the start, in 4/4 unless told otherwise, and cuts audio into blocks.

    For a bare effect it also keeps the shared play head up to date, as a master would. It must not outlive the processor.
    For one thread at a time.
*/
class Player final : private juce::AudioPlayHead
{
public:
    explicit Player (juce::AudioProcessor&, double sampleRate = 48000, int preparedBlockLength = 512, double bpm = 120);
    ~Player() override;

    /** One block, in place. Allocates nothing itself. */
    void process (juce::AudioBuffer<float>& block);

    /** Any length, in blocks of `blockLength`, or of the prepared length for 0. */
    juce::AudioBuffer<float> render (juce::AudioBuffer<float> audio, int blockLength = 0);

    /** Goes into the next block. */
    juce::MidiBuffer midi;

    double bpm, ppq = 0;
    TimeSignature timeSignature { 4, 4 };
    bool isPlaying = true;

private:
    juce::Optional<PositionInfo> getPosition() const override;

    juce::AudioProcessor& processor;
    const juce::SharedResourcePointer<MySharedData> sharedData;
    const double rate;
    const int preparedLength;
    const bool isBareEffect;
    juce::int64 timeInSamples = 0;
};
} // namespace tessarel
