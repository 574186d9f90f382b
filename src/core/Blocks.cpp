#include "core/Blocks.h"

namespace tessarel
{
void BlockCopy::reserve (int numChannels, int numSamples)
{
    copy.setSize (numChannels, numSamples);
}

juce::AudioBuffer<float>& BlockCopy::copyFrom (const juce::AudioBuffer<float>& block, int minChannels)
{
    const auto numSamples = block.getNumSamples();
    copy.setSize (std::max (block.getNumChannels(), minChannels), numSamples, false, false, true);

    for (int channel = 0; channel < copy.getNumChannels(); ++channel)
    {
        if (channel < block.getNumChannels())
            juce::FloatVectorOperations::copy (copy.getWritePointer (channel), block.getReadPointer (channel), numSamples);
        else
            juce::FloatVectorOperations::clear (copy.getWritePointer (channel), numSamples);
    }

    return copy;
}

//==============================================================================
WetRamp::WetRamp (float initial, int lengthSamples) noexcept : ramp (initial)
{
    setLength (lengthSamples);
}

void WetRamp::setLength (int samples) noexcept
{
    if (std::exchange (length, samples) == samples)
        return;

    jumpTo (getCurrent());
    ramp.reset (samples);
}

void WetRamp::blendSamples (juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry,
                            float target, int maxChannels) noexcept
{
    const auto numSamples = output.getNumSamples();
    ramp.setTargetValue (target);
    const auto from = ramp.getCurrentValue();
    const auto to = ramp.skip (numSamples);
    const auto step = (to - from) / (float) std::max (1, numSamples);
    const auto isSettled = from == to && (to == 0 || to == 1);

    // What is heard is the output already.
    if (isSettled && &(to == 1 ? wet : dry) == &output)
        return;

    for (int channel = 0; channel < std::min ({ output.getNumChannels(), wet.getNumChannels(), dry.getNumChannels(), maxChannels });
         ++channel)
    {
        auto* out = output.getWritePointer (channel);
        const auto* wetSamples = wet.getReadPointer (channel);
        const auto* drySamples = dry.getReadPointer (channel);

        if (isSettled)
        {
            // Exact, and a NaN on the unheard side stays unheard.
            if (const auto* heard = to == 1 ? wetSamples : drySamples; heard != out)
                juce::FloatVectorOperations::copy (out, heard, numSamples);

            continue;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] = drySamples[i] + (wetSamples[i] - drySamples[i]) * (from + step * (float) i);
    }
}

//==============================================================================
namespace
{
constexpr auto midiCapacityBytes = 8192;
constexpr auto midiEventHeaderBytes = 6;
} // namespace

void MidiCopy::reserve()
{
    events.ensureSize (midiCapacityBytes);
}

juce::MidiBuffer& MidiCopy::copyEvents (const juce::MidiBuffer& source, int start, int numSamples, int oversampling)
{
    events.clear();

    for (auto event = source.findNextSamplePosition (start); event != source.end() && (*event).samplePosition < start + numSamples; ++event)
        add ((*event).data, (*event).numBytes, ((*event).samplePosition - start) * oversampling);

    return events;
}

void MidiCopy::add (const juce::uint8* data, int numBytes, int samplePosition)
{
    if (events.data.size() + midiEventHeaderBytes + numBytes <= midiCapacityBytes)
        events.addEvent (data, numBytes, samplePosition);
}
} // namespace tessarel
