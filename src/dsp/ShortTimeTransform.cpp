#include "dsp/ShortTimeTransform.h"

namespace tessarel
{
namespace
{
/** Drops the first `count` of the first `length` samples, and fills up with silence. */
void shiftOut (juce::AudioBuffer<float>& buffer, int count, int length) noexcept
{
    for (int channel = 0; channel < buffer.getNumChannels() && count > 0; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        std::fill_n (std::copy (samples + count, samples + length, samples), count, 0.0f);
    }
}
} // namespace

void ShortTimeTransform::prepare (int blockSize, int minFrameSize)
{
    transform.setResolution (std::max (blockSize, minFrameSize));
    const auto frameSize = transform.getFFTSize();

    spectrum.resize (size_t (frameSize));
    kept.resize (size_t (frameSize));
    outputFrame.resize (size_t (frameSize));
    secondOutputFrame.resize (size_t (frameSize));
    inputFrames.setSize (numChannels, frameSize);
    overlap.setSize (numChannels, frameSize);
    finished.setSize (numChannels, blockSize + 2 * getHopSize());

    for (auto* buffer : { &inputFrames, &overlap, &finished })
        buffer->clear();

    numCollected = numFinished = 0;
}

Spectrum ShortTimeTransform::analyse (int channel) noexcept
{
    transform.calculateFFT (inputFrames.getReadPointer (channel), spectrum, true);

    const auto nyquistBin = spectrum.size() / 2;
    spectrum[nyquistBin] = 0;
    return Spectrum (spectrum).first (nyquistBin);
}

void ShortTimeTransform::synthesise (int channel, float gain) noexcept
{
    transform.inverseFFT (outputFrame.data(), spectrum);
    juce::FloatVectorOperations::multiply (outputFrame.data(), transform.getWindow().data(), getFrameSize());
    overlap.addFrom (channel, 0, outputFrame.data(), getFrameSize(), gain);
}

void ShortTimeTransform::synthesiseBoth() noexcept
{
    const auto frameSize = getFrameSize();
    transform.inverseFFTPair (outputFrame.data(), secondOutputFrame.data(), kept, spectrum, true);

    overlap.addFrom (0, 0, outputFrame.data(), frameSize);
    overlap.addFrom (1, 0, secondOutputFrame.data(), frameSize);
}

int ShortTimeTransform::takeInput (const juce::AudioBuffer<float>& block, int start) noexcept
{
    const auto count = std::min (getHopSize() - numCollected, block.getNumSamples() - start);

    for (int channel = 0; channel < std::min (block.getNumChannels(), numChannels); ++channel)
        inputFrames.copyFrom (channel, getFrameSize() - getHopSize() + numCollected, block, channel, start, count);

    numCollected += count;
    return count;
}

void ShortTimeTransform::finishHop() noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        finished.copyFrom (channel, numFinished, overlap, channel, 0, getHopSize());

    shiftOut (inputFrames, getHopSize(), getFrameSize());
    shiftOut (overlap, getHopSize(), getFrameSize());
    numFinished += getHopSize();
    numCollected = 0;
}

void ShortTimeTransform::giveOutput (juce::AudioBuffer<float>& block) noexcept
{
    const auto count = block.getNumSamples();

    // The most that any block can be short of, all at once, so that there is never a second gap.
    if (numFinished < count)
        numFinished += getHopSize() - 1;

    for (int channel = 0; channel < std::min (block.getNumChannels(), numChannels); ++channel)
        block.copyFrom (channel, 0, finished, channel, 0, count);

    shiftOut (finished, count, numFinished);
    numFinished -= count;
}
} // namespace tessarel
