#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  Operations on blocks of audio and MIDI that the processing frame, the chain and its slots share. None allocates,
    except those that reserve.
*/

namespace tessarel
{
/** A sidechain beside a stereo pair. */
inline constexpr int maxBlockChannels = 4;

/** Storage for a copy of any block up to the size reserved. */
class BlockCopy
{
public:
    void reserve (int numChannels, int numSamples);

    /** Copies the block, and adds silent channels up to `minChannels`. */
    juce::AudioBuffer<float>& copyFrom (const juce::AudioBuffer<float>& block, int minChannels = 0);
    const juce::AudioBuffer<float>& get() const noexcept { return copy; }

private:
    juce::AudioBuffer<float> copy;
};

/** A wet amount, 0..1, that moves linearly to its target. Within a block it is spread evenly over the samples. */
class WetRamp
{
public:
    explicit WetRamp (float initial, int lengthSamples = 0) noexcept;

    /** A ramp under way goes on from where it is. */
    void setLength (int samples) noexcept;
    void jumpTo (float amount) noexcept { ramp.setCurrentAndTargetValue (amount); }
    float getCurrent() const noexcept { return ramp.getCurrentValue(); }
    bool isSettledAt (float amount) const noexcept { return ! ramp.isSmoothing() && getCurrent() == amount; }

    /** output = wet * amount + dry * (1 - amount), over the channels that all three have. The output may be either input. */
    void blend (juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float target,
                int maxChannels = maxBlockChannels) noexcept
    {
        // What is heard is the output already, and stays so: as most blends find it, so it is seen to here.
        if (! (! ramp.isSmoothing() && getCurrent() == target && &(target == 1 ? wet : dry) == &output && (target == 0 || target == 1)))
            blendSamples (output, wet, dry, target, maxChannels);
    }

private:
    void blendSamples (juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry,
                       float target, int maxChannels) noexcept;

    juce::SmoothedValue<float> ramp;
    int length = 0;
};

/** A copy of MIDI events in reserved storage. What finds no room is dropped. */
class MidiCopy
{
public:
    void reserve();

    /** The events of a stretch of samples, timed from its start and stretched by `oversampling`. */
    juce::MidiBuffer& copyFrom (const juce::MidiBuffer& source, int start, int numSamples, int oversampling = 1)
    {
        // As most blocks come.
        if (source.isEmpty() && events.isEmpty())
            return events;

        return copyEvents (source, start, numSamples, oversampling);
    }
    void add (const juce::uint8* data, int numBytes, int samplePosition);

private:
    juce::MidiBuffer& copyEvents (const juce::MidiBuffer&, int start, int numSamples, int oversampling);

    juce::MidiBuffer events;
};
} // namespace tessarel
