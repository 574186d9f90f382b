#include "dsp/ChebyshevWaveShaper.h"

#include <span>

namespace tessarel
{
namespace
{
constexpr size_t numOversamplingStages = 2;

void shape (std::span<float> samples, int order) noexcept
{
    const auto apply = [samples] (auto polynomial)
    {
        for (auto& x : samples)
            x = polynomial (x, x * x);
    };

    switch (order)
    {
        case 2: return apply ([] (float, float x2) { return 2 * x2; });
        case 3: return apply ([] (float x, float x2) { return 4 * x2 * x - 3 * x; });
        case 4: return apply ([] (float, float x2) { return 8 * x2 * x2 - 8 * x2; });
        default: return apply ([] (float x, float x2) { return 16 * x2 * x2 * x - 20 * x2 * x + 5 * x; });
    }
}
} // namespace

void ChebyshevWaveShaper::prepareToPlay (int blockSize)
{
    maxPieceSamples = size_t (std::max (1, blockSize));

    for (auto& oversampler : oversamplers)
        oversampler.emplace (1, numOversamplingStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
            .initProcessing (maxPieceSamples);
}

void ChebyshevWaveShaper::setOrder (int newOrder) noexcept
{
    order = newOrder;
    resetFilters();
}

void ChebyshevWaveShaper::resetFilters() noexcept
{
    for (auto& oversampler : oversamplers)
        if (oversampler)
            oversampler->reset();
}

void ChebyshevWaveShaper::processBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    if (maxPieceSamples == 0 || order < lowestOrder || order > highestOrder)
        return;

    const juce::dsp::AudioBlock<float> block (buffer);

    for (size_t channel = 0; channel < std::min (oversamplers.size(), block.getNumChannels()); ++channel)
        for (size_t start = 0; start < block.getNumSamples(); start += maxPieceSamples)
        {
            auto piece =
                block.getSingleChannelBlock (channel).getSubBlock (start, std::min (maxPieceSamples, block.getNumSamples() - start));
            const auto oversampled = oversamplers[channel]->processSamplesUp (piece);
            shape ({ oversampled.getChannelPointer (0), oversampled.getNumSamples() }, order);
            oversamplers[channel]->processSamplesDown (piece);
        }
}
} // namespace tessarel
