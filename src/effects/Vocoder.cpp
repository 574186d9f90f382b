#include "effects/Vocoder.h"

namespace tessarel
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;
constexpr auto radiansPerHopPerBin = twoPi / 4;
constexpr float quietestBin = 0.00001f, smallestShift = 0.001f;
constexpr float overlapCorrection = 2.0f / 3;

float wrap_phase (double radians) noexcept
{
    return float (radians - twoPi * std::floor (radians / twoPi + 0.5));
}
} // namespace

Vocoder::Vocoder() : InternalPlugin (type)
{
    addLink (mixParam);

    for (const auto* name : { "Pitch Shift", "Pitch Shift 2" })
        addParam ({ .name = name, .range = { -24, 24 }, .units = "semis", .reset = 0 });

    initParams();
}

void Vocoder::prepareToPlay_internal (double, int blockSize)
{
    transform.prepare (blockSize);
    partials.resize (size_t (transform.getFrameSize() / 2));

    for (auto& channel : channels)
        channel.analysisPhases = channel.synthesisPhases = std::vector (partials.size(), 0.0f);
}

void Vocoder::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numChannels = std::min (buffer.getNumChannels(), int (channels.size()));

    transform.process (buffer,
                       [&]
                       {
                           for (int channel = 0; channel < numChannels; ++channel)
                           {
                               alterFFT (transform.analyse (channel), channels[size_t (channel)]);
                               transform.synthesise (channel, overlapCorrection);
                           }
                       });

    for (int channel = numChannels; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void Vocoder::alterFFT (Spectrum bins, VocoderChannelState& channel) noexcept
{
    const auto ratio = std::exp2 (value (pitchShift) / 12);
    collectPartials (bins, channel, ratio);

    // Without a shift the frame passes as it is, and a later shift starts from its phases.
    if (std::abs (ratio - 1) < smallestShift)
        std::ranges::copy (channel.analysisPhases, channel.synthesisPhases.begin());
    else
        renderPartials (bins, channel);
}

// How far a bin's phase has strayed since the last frame tells its true frequency.
void Vocoder::collectPartials (Spectrum bins, VocoderChannelState& channel, float ratio) noexcept
{
    std::ranges::fill (partials, Partial());

    for (size_t bin = 0; bin < bins.size(); ++bin)
    {
        const auto magnitude = std::sqrt (std::norm (bins[bin]));
        const auto isAudible = magnitude >= quietestBin;
        const auto phase = isAudible ? std::arg (bins[bin]) : 0.0f;
        const auto advance = phase - std::exchange (channel.analysisPhases[bin], phase);

        if (const auto target = size_t (float (bin) * ratio + 0.5f); isAudible && target < partials.size())
        {
            const auto strayInBins = float (wrap_phase (advance - radiansPerHopPerBin * double (bin)) / radiansPerHopPerBin);
            partials[target] = { partials[target].magnitude + magnitude, (float (bin) + strayInBins) * ratio };
        }
    }
}

void Vocoder::renderPartials (Spectrum bins, VocoderChannelState& channel) const noexcept
{
    std::ranges::fill (bins, 0);

    for (size_t bin = 0; bin < bins.size(); ++bin)
    {
        if (const auto [magnitude, frequencyInBins] = partials[bin]; magnitude > 0)
        {
            auto& phase = channel.synthesisPhases[bin];
            phase = wrap_phase (phase + frequencyInBins * radiansPerHopPerBin);
            bins[bin] = std::polar (magnitude, phase);
        }
    }
}
} // namespace tessarel
