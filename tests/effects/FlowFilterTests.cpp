#include "effects/FlowFilterProcessor.h"
#include "host/EffectsHost.h"
#include "product/TessarelProcessor.h"
#include "support/MelScale.h"
#include "tests/support/Scenes.h"
#include "tests/support/ToneResponse.h"
#include "tools/rig/Source.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using enum FlowFilterProcessor::Param;
using Model = FilterTopologyType;

struct FlowFilter : testing::Test
{
    void set (FlowFilterProcessor::Param index, float value) { filter.param (index).setParamValue (value); }

    double drawnDb (float frequencyHz)
    {
        filter.refreshResponseCurve (1000);

        const auto& response = filter.creativeFilter.response;
        const auto point = AudioSpectrumMel.convertTo0to1 (frequencyHz) * float (response.size()) - 1;
        return -std::lerp (response[int (point)], response[int (point) + 1], point - std::floor (point));
    }

    FlowFilterProcessor filter, restored;
    Player player { filter };
};
} // namespace

TEST_F (FlowFilter, StartsAsACleanLowPass)
{
    EXPECT_NEAR (filter.value (freq), 8000.1, 0.01);
    EXPECT_EQ (filter.value (res), 1);
    EXPECT_EQ (filter.value (slope), 24);
    EXPECT_EQ (filter.param (drive).getDisplayName(), "Spread");
    EXPECT_EQ (filter.param (lfoAmp).getDisplayName(), "LFO %");
    EXPECT_NEAR (filter.param (freq).convertFrom0to1 (0.5f), 800, 0.1);
    EXPECT_EQ (MasterPluginScope::getActiveMaster(), nullptr);
}

TEST_F (FlowFilter, SoundsAsItIsDrawn)
{
    struct Case
    {
        FilterType type;
        float res, slope, frequencyHz, gainDb;
    };

    set (freq, 1000);
    set (drive, 0);

    for (const auto& c : std::initializer_list<Case> { { FilterType::lowPass, 0.707f, 24, 1000, -1.09f },
                                                       { FilterType::lowPass, 0.707f, 12, 2000, -11.6f },
                                                       { FilterType::lowPass, 0.707f, 24, 2000, -23.5f },
                                                       { FilterType::lowPass, 0.707f, 48, 2000, -47.7f },
                                                       { FilterType::lowPass, 10, 24, 1000, 24 },
                                                       { FilterType::peak, 12, 24, 1000, 12 } })
    {
        filter.setFilterType (c.type);
        set (res, c.res);
        set (slope, c.slope);

        EXPECT_NEAR (drawnDb (c.frequencyHz), std::max (c.gainDb, -24.0f), 0.1) << "before any audio";
        EXPECT_NEAR (measureGainDb (player, { .frequencyHz = c.frequencyHz }), c.gainDb, 0.06);
    }
}

TEST_F (FlowFilter, RedrawsForANewPointCount)
{
    filter.refreshResponseCurve (10);
    filter.refreshResponseCurve (1000);

    ASSERT_EQ (filter.creativeFilter.response.size(), 500);
    EXPECT_NEAR (filter.creativeFilter.response.getLast(), 24, 0.01);
}

TEST_F (FlowFilter, RelabelsOnlyWhatChangesAndKeepsRealValues)
{
    set (res, 3);
    filter.param (freq).setRange (100, 9000);
    filter.param (res).setRange (1, 5);

    filter.setFilterType (FilterType::highPass);
    EXPECT_EQ (filter.param (res).getCurrentRange(), juce::Range (1.0f, 5.0f));

    filter.setFilterType (FilterType::peak);
    EXPECT_EQ (filter.param (res).getDisplayName(), "Boost");
    EXPECT_EQ (filter.param (res).getUnits(), "dB");
    EXPECT_EQ (filter.param (res).getCurrentRange(), juce::Range (-24.0f, 24.0f));
    EXPECT_EQ (filter.value (res), 3);
    EXPECT_EQ (filter.param (freq).getCurrentRange(), juce::Range (100.0f, 9000.0f));
}

TEST_F (FlowFilter, ComesBackWithItsModelsNamesValuesAndRanges)
{
    filter.setTopology (Model::advancedComb);
    filter.setFilterType (FilterType::peak);
    set (res, 80);
    set (drive, -6);
    set (slope, 5);
    filter.param (slope).setRange (2, 7);
    copyState (filter, restored);

    EXPECT_EQ (restored.creativeFilter.getTopology(), Model::advancedComb);
    EXPECT_EQ (restored.creativeFilter.getFilterType(), FilterType::peak);

    for (const auto index : { freq, res, drive, slope })
    {
        const auto &original = filter.param (index), &copy = restored.param (index);
        EXPECT_EQ (copy.getDisplayName(), original.getDisplayName());
        EXPECT_EQ (copy.getParamValue(), original.getParamValue());
        EXPECT_EQ (copy.getValue(), original.getValue());
        EXPECT_EQ (copy.getMaxRange(), original.getMaxRange());
        EXPECT_EQ (copy.getCurrentRange(), original.getCurrentRange());
    }
}

TEST_F (FlowFilter, ReadsOlderScenes)
{
    filter.setTopology (Model::ladder);
    loadKeys (filter, { { "topology", 0 }, { "filterType", 7 }, { "order", 48 } });

    EXPECT_EQ (filter.creativeFilter.getTopology(), Model::linearSVF);
    EXPECT_EQ (filter.param (res).getCurrentRange(), juce::Range (-24.0f, 24.0f));
    EXPECT_EQ (filter.value (slope), 48);

    copyState (filter, restored, [] (juce::ValueTree scene) { scene.appendChild (juce::ValueTree ("LFO"), nullptr); });
    EXPECT_TRUE (std::ranges::any_of (restored.modulators.getMods(),
                                      [&] (const auto& mod) { return mod->findLink (restored.param (freq)) != nullptr; }));
}

TEST_F (FlowFilter, SweepsOnlyOnceItsLFOIsLinked)
{
    const auto cutoffMoves = [&]
    {
        player.render (noise (6000));
        return std::abs (filter.value (freq) - 800) > 10;
    };

    filter.isChainChild = true;
    set (freq, 800);
    set (lfoAmp, 50);
    EXPECT_FALSE (cutoffMoves());

    filter.modulators.getMods().front()->addModLink (filter.param (freq));
    EXPECT_TRUE (cutoffMoves());

    filter.setLFOEnabled (false);
    EXPECT_FALSE (cutoffMoves());
}

TEST (FlowFilterInASlot, FollowsThePad)
{
    const auto product = makeProduct ({ FlowFilterProcessor::type });
    auto& filter = dynamic_cast<FlowFilterProcessor&> (*product->getEffectsHost()->getPlugin (0));
    Player player (*product);

    filter.param (res).setParamValue (0.707f);
    filter.param (drive).setParamValue (0);
    dynamic_cast<TessarelProcessor&> (*product).linkControlToParam (TessarelProcessor::firstControl,
                                                                    freq - 1); // A slot leaves out "Enabled".
    product->param (TessarelProcessor::engage).setParamValue (1);

    for (const auto& [padPercent, cutoffHz] : { std::pair (0.0f, 20000.0), { 25.0f, 800.0 }, { 50.0f, 20.0 } })
    {
        product->param (TessarelProcessor::padX).setParamValue (padPercent);
        product->param (TessarelProcessor::padY).setParamValue (padPercent);

        const auto gainDb = measureGainDb (player, { .frequencyHz = 800 });
        EXPECT_NEAR (filter.value (freq), cutoffHz, 0.2);
        EXPECT_NEAR (std::max (gainDb, -60.0), padPercent == 0 ? 0 : padPercent == 25 ? -1.09 : -60, 0.1);
    }
}

// Two filters side by side sound as they do one after the other, each with its whole frame: whether both frames reach their
// filters or one stops short of it, and over blocks longer than those they were prepared for.
TEST (FlowFiltersSideBySide, FilterAsOneAfterTheOther)
{
    constexpr int preparedLength = 64;

    for (const auto unprepared : { -1, 0, 1 })
    {
        // Side by side, then alone.
        std::array<FlowFilterProcessor, 4> filters;

        for (size_t i = 0; i < filters.size(); ++i)
        {
            auto& filter = filters[i];

            // Settled from the start, so that they can share the lanes at once.
            filter.param (freq).setParamValue (i % 2 == 0 ? 3000 : 18000);
            filter.param (res).setParamValue (i % 2 == 0 ? 0.5f : 4);
            filter.param (slope).setParamValue (12);
            filter.setFilterType (FilterType::bandPass);

            if (int (i % 2) != unprepared)
                filter.prepareToPlay (testRate, preparedLength);
        }

        auto& [first, second, firstAlone, secondAlone] = filters;
        juce::MidiBuffer midi;

        for (const auto length : { 64, 17, 200, 64 })
        {
            auto firstAudio = noise (length), secondAudio = noise (length, 0.5f);
            auto firstExpected = firstAudio, secondExpected = secondAudio;

            first.processBlockBeside (second, firstAudio, secondAudio, midi);
            firstAlone.processBlock (firstExpected, midi);
            secondAlone.processBlock (secondExpected, midi);

            EXPECT_EQ (largestDifference (firstAudio, firstExpected), 0) << unprepared << ", " << length;
            EXPECT_EQ (largestDifference (secondAudio, secondExpected), 0) << unprepared << ", " << length;
            EXPECT_EQ (largestDifference (firstAudio, noise (length)) == 0, unprepared == 0) << unprepared << ", " << length;
        }
    }
}
} // namespace tessarel::test
