#include "effects/DelayProcessor.h"
#include "tests/support/Audio.h"
#include "tests/support/Scenes.h"
#include "tools/rig/Source.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using Line = DelayProcessor::LineParam;

struct Delay : testing::Test
{
    Delay()
    {
        delay.clock = [this] { return nowMs; };
    }

    MidiParam& first (Line which) { return delay.param (DelayProcessor::paramIndex (0, which)); }
    MidiParam& second (Line which) { return delay.param (DelayProcessor::paramIndex (1, which)); }

    /** Once the gains have settled. */
    Audio respond (int numSamples)
    {
        nowMs += 1000;
        player.render (constant (0, 4800));
        return player.render (impulse (numSamples));
    }

    static double echoDb (const Audio& audio, int start, int channel = 0) { return decibels (audio.getRMSLevel (channel, start, 500)); }

    juce::uint32 nowMs = 0;
    DelayProcessor delay;
    Player player { delay };
};
} // namespace

TEST_F (Delay, EchoesStartAfterTimeAndOffsetAndRepeatAfterTime)
{
    first (Line::feedback).setParamValue (50);
    second (Line::feedback).setParamValue (0);
    const auto output = respond (150'000);
    std::vector<int> onsets;

    for (int i = 0; i < output.getNumSamples(); ++i)
        if (std::abs (output.getSample (0, i)) > 1e-6f && (onsets.empty() || i > onsets.back() + 5000))
            onsets.push_back (i);

    EXPECT_EQ (onsets, (std::vector { 0, 25500, 49500, 97500, 145500 }));
    EXPECT_NEAR (output.getSample (0, 0), 1, 1e-6);
    EXPECT_NEAR (echoDb (output, 97500) - echoDb (output, 49500), -6.02, 0.05);
    EXPECT_NEAR (echoDb (output, 145500) - echoDb (output, 97500), -6.02, 0.05);
    EXPECT_EQ (delay.getTailLengthSeconds(), 10);
}

TEST_F (Delay, WetActsTwiceAndPanCostsThreeDecibelsAtTheCentre)
{
    second (Line::feedback).setParamValue (0);
    const auto centreDb = echoDb (respond (50'000), 49500);

    first (Line::pan).setParamValue (100);
    const auto panned = respond (50'000);
    EXPECT_NEAR (echoDb (panned, 49500, 0) - centreDb, -21, 0.05);
    EXPECT_NEAR (echoDb (panned, 49500, 1) - centreDb, 3, 0.05);

    first (Line::pan).setParamValue (0);
    delay.param (DelayProcessor::wet).setParamValue (-6);
    EXPECT_NEAR (echoDb (respond (50'000), 49500) - centreDb, -12, 0.05);
}

TEST_F (Delay, TimesOffTheGridStillCountMeasures)
{
    for (const auto& [which, measures] : { std::pair (Line::time, 0.1f), { Line::offset, 0.0f } })
    {
        first (which).setBeatQuant (BeatQuantizations::none);
        first (which).setParamValue (measures);
    }

    const auto output = respond (12000);
    EXPECT_EQ (output.getMagnitude (0, 1, 9598), 0);
    EXPECT_GT (output.getMagnitude (0, 9599, 20), 0.001);
}

TEST_F (Delay, TimesBeyondItsMemoryAreCutToIt)
{
    first (Line::time).setParamValue (4);
    first (Line::offset).setParamValue (4);
    second (Line::level).setParamValue (-80);
    player.bpm = 30;

    const auto output = respond (481'000);
    EXPECT_LT (output.getMagnitude (0, 1, 470'000), 1e-3);
    EXPECT_GT (output.getMagnitude (0, 479'000, 2000), 1e-2);
}

TEST_F (Delay, APauseDropsOldEchoesUnlessTheHostRendersOffline)
{
    for (const auto& [gapMs, isOffline, isHeard] : { std::tuple (500u, false, true), { 501u, false, false }, { 5000u, true, true } })
    {
        respond (1000);
        delay.setNonRealtime (isOffline);
        nowMs += gapMs;
        EXPECT_EQ (peakOf (player.render (constant (0, 26000))) > 1e-3f, isHeard) << gapMs;
    }
}

// Every bit of the delay's output, at its defaults and at five other settings, in blocks of odd lengths among them. Work that only
// makes the delay faster leaves these as they are.
TEST (DelayRenders, AreTheSameToTheBit)
{
    struct Case
    {
        juce::StringArray settings;
        int blockLength;
        juce::uint64 checksum;
    };

    for (const auto& [settings, blockLength, checksum] : std::initializer_list<Case> {
             { {}, 512, 12254622028722718358ull },
             { { "Feedback 1=90", "Feedback 2=80" }, 333, 11590276456177697990ull },
             { { "Pan 1=-100", "Pan 2=70", "Offset 1=0.2" }, 17, 12199841803504294273ull },
             { { "Time 1=0.03", "Time 2=0.9", "Dry=-20" }, 1, 7348774953074775579ull },
             { { "Res 1=1", "Sweep 2=0.1", "Filter Gain 1=1" }, 511, 8487350346730657417ull },
             { { "Filter Shape 1=0.7", "Filter Shape 2=1", "Wet=-6" }, 4097, 3532131677908066865ull },
         })
    {
        DelayProcessor delay;
        delay.clock = [] { return 0u; };
        Player player (delay);

        for (const auto& setting : settings)
            applySetting (delay, setting);

        // FNV-1a over every sample's bits.
        const auto output = player.render (noise (100'000), blockLength);
        auto hash = 14695981039346656037ull;

        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            for (const auto sample : std::span (output.getReadPointer (channel), size_t (output.getNumSamples())))
                hash = (hash ^ std::bit_cast<juce::uint32> (sample)) * 1099511628211ull;

        EXPECT_EQ (hash, checksum) << settings.joinIntoString (" ") << ", blocks of " << blockLength;
    }
}

TEST_F (Delay, KeepsItsFiltersAndReadsTheSingleMixOfOldScenes)
{
    first (Line::freq).setParamValue (1234);
    delay.getFilter (1).setFilterType (FilterType::highPass);

    DelayProcessor restored;
    copyState (delay, restored, [] (juce::ValueTree node) { node.appendChild ({ "Mix", { { "value", 50 } } }, nullptr); });

    EXPECT_NEAR (restored.value (DelayProcessor::paramIndex (0, Line::freq)), 1234, 0.1);
    EXPECT_EQ (restored.getFilter (0).creativeFilter.getFilterType(), FilterType::bandPass);
    EXPECT_EQ (restored.getFilter (1).creativeFilter.getFilterType(), FilterType::highPass);
    EXPECT_NEAR (restored.value (DelayProcessor::wet), -16.5, 0.05);

    ASSERT_EQ (restored.modulators.getMods().size(), 2u);

    for (const auto& lfo : restored.modulators.getMods())
        EXPECT_EQ (lfo->getLinks().size(), 2u);
}
} // namespace tessarel::test
