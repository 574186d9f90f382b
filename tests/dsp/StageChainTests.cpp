#include "dsp/filters/CreativeFilter.h"
#include "dsp/filters/StageChain.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Model = FilterTopologyType;
using enum FilterType;

constexpr double rate = 44100;

/** A model for each channel, and a twin of each that filters a sample at a time. */
struct Cascade
{
    Cascade (Model model, FilterType type, float resonance, float spreadPercent, float leftSlopeDb, float rightSlopeDb)
    {
        for (size_t i = 0; auto& filter : filters)
        {
            filter = CreativeFilter::createTopology (model);
            filter->channelPosition = float (i++ % 2);
            filter->prepare ({ rate, 512, 1 });
            filter->setFilterType (type);
            filter->setFilterParams (1200, resonance, spreadPercent, filter->channelPosition == 0 ? leftSlopeDb : rightSlopeDb);
        }
    }

    void filterAlone (Audio& audio) const
    {
        for (int channel = 0; channel < 2; ++channel)
            for (auto& sample : std::span (audio.getWritePointer (channel), size_t (audio.getNumSamples())))
                sample = filters[size_t (channel) + 2]->processSample (sample);
    }

    std::array<std::unique_ptr<FilterTopology>, 4> filters; // left, right, and their twins
};

void expectSameSamples (const Audio& heard, const Audio& expected, const juce::String& context)
{
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < heard.getNumSamples(); ++i)
            ASSERT_EQ (heard.getSample (channel, i), expected.getSample (channel, i))
                << context << ", channel " << channel << ", sample " << i;
}
} // namespace

// Lanes hold four stages, so the cascades here fill the lanes unevenly: one stage, a fractional three (the last one blended in),
// eight, two with the channels' cutoffs spread apart, which gives the lanes of the two channels other numbers, one more spread,
// and three of the morphing model, which runs the same stages.
TEST (StageChain, FiltersAsTheCascadesDoOneAfterAnotherAtAnyBlockLength)
{
    std::vector<std::unique_ptr<Cascade>> cascades;
    cascades.push_back (std::make_unique<Cascade> (Model::linearSVF, peak, 6, 0, 12, 12));
    cascades.push_back (std::make_unique<Cascade> (Model::cleanSVF, lowPass, 3, 0, 30, 30));
    cascades.push_back (std::make_unique<Cascade> (Model::linearSVF, highPass, 0.5f, 0, 96, 96));
    cascades.push_back (std::make_unique<Cascade> (Model::cleanSVF, bandPass, 1, 70, 24, 24));
    cascades.push_back (std::make_unique<Cascade> (Model::linearSVF, notch, 8, 100, 12, 12));
    cascades.push_back (std::make_unique<Cascade> (Model::morph, lowBandHigh, 2, 40, 36, 36));

    StageChain chain;
    auto input = noise (9000, 0.5f);

    for (int start = 0; const auto length : { 1, 2, 3, 5, 7, 8, 64, 513, 4096, 1 })
    {
        Audio heard (2, length), expected (2, length);

        for (auto* audio : { &heard, &expected })
            for (int channel = 0; channel < 2; ++channel)
                audio->copyFrom (channel, 0, input, channel, start, length);

        chain.start (heard);

        for (const auto& cascade : cascades)
        {
            ASSERT_TRUE (chain.add (*cascade->filters[0], *cascade->filters[1]));
            cascade->filterAlone (expected);
        }

        chain.flush();
        expectSameSamples (heard, expected, "block of " + juce::String (length) + " at " + juce::String (start));
        start += length;
    }
}

TEST (StageChain, TurnsAwayWhatItCannotRunSideBySideAndLeavesTheBlockAlone)
{
    const Cascade ladder (Model::ladder, lowPass, 1, 0, 24, 24);
    const Cascade unequal (Model::cleanSVF, lowPass, 1, 0, 24, 48);
    const Cascade clean (Model::cleanSVF, lowPass, 1, 0, 24, 24);

    auto block = noise (100);
    const auto original = block;
    StageChain chain;

    chain.start (block);
    EXPECT_FALSE (chain.add (*ladder.filters[0], *ladder.filters[1]));
    EXPECT_FALSE (chain.add (*unequal.filters[0], *unequal.filters[1]));
    EXPECT_FALSE (chain.add (*clean.filters[0], *clean.filters[0]));
    chain.flush();
    EXPECT_EQ (largestDifference (block, original), 0);

    Audio mono (1, 100);
    chain.start (mono);
    EXPECT_FALSE (chain.add (*clean.filters[0], *clean.filters[1]));
}
} // namespace tessarel::test
