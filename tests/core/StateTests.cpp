#include "support/TreeFormats.h"
#include "tests/support/Audio.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
juce::MemoryBlock stateWith (float factor, float level = 1)
{
    TestProcessor source (TestProcessor::master);
    source.factor = factor;
    source.param (TestProcessor::level).setParamValue (level);
    source.param (TestProcessor::sessionOnly).setParamValue (7);
    source.outputNode.soloParam.setParamValue (1);
    source.setPresetProperty ("view", 3);
    source.meta.setProperty ("name", "Mine", nullptr);
    return stateOf (source);
}

struct State : testing::Test
{
    bool finishLoading()
    {
        return waitUntil ([&] { return ! master.isLoading(); });
    }

    TestProcessor master { TestProcessor::master };
};

using StateThreads = State;
} // namespace

TEST_F (State, IsCompleteOnReturnBeforeAudioHasRun)
{
    const auto saved = stateWith (0.5f, 2);
    restore (master, saved);

    EXPECT_FALSE (master.isLoading());
    EXPECT_EQ (master.factor, 0.5f);
    EXPECT_EQ (master.value (TestProcessor::level), 2);
    EXPECT_EQ (master.value (TestProcessor::sessionOnly), 7);
    EXPECT_EQ (master.getPresetProperty ("view"), juce::var (3));
    EXPECT_EQ (master.getCurrentPresetName(), "Mine");
    EXPECT_EQ (stateOf (master), saved);
}

TEST_F (State, ShowsAtOnceAndFinishesWhenTheHostHasStoppedCalling)
{
    Player player (master);
    player.render (noise (512));

    const auto saved = stateWith (0.25f, 3);
    restore (master, stateWith (0.5f, 2));
    restore (master, saved);
    EXPECT_TRUE (master.isLoading());
    EXPECT_EQ (master.value (TestProcessor::level), 3);
    EXPECT_EQ (stateOf (master), saved);

    master.param (TestProcessor::level).setValue (0.5f);
    ASSERT_TRUE (finishLoading());
    EXPECT_EQ (master.factor, 0.25f);
    EXPECT_EQ (master.value (TestProcessor::level), 4) << "automation that arrives during the fade stands";
}

TEST_F (State, FadesThroughTheDrySignalInFiftyMillisecondsEachWay)
{
    master.factor = 0;
    const auto saved = stateWith (0.5f);
    Player player (master, 96000, 96);
    player.render (constant (1, 96));

    restore (master, saved);
    const auto out = player.render (constant (1, 4800));
    EXPECT_NEAR (out.getSample (0, 2400), 0.5f, 1e-3);
    EXPECT_LT (largestStep (out), 1e-3f);

    const auto numBlocksBefore = master.numBlocks;
    EXPECT_EQ (player.render (constant (1, 960)).getSample (0, 0), 1);
    EXPECT_EQ (master.numBlocks, numBlocksBefore);

    ASSERT_TRUE (finishLoading());
    const auto back = player.render (constant (1, 4896));
    EXPECT_NEAR (back.getSample (0, 2400), 0.75f, 1e-3);
    EXPECT_LT (largestStep (back), 1e-3f);
    EXPECT_EQ (lastSample (back), 0.5f);
}

TEST_F (State, DamagedDataChangesNothing)
{
    const auto good = stateWith (0.5f, 2);
    restore (master, good);

    const auto other = stateWith (0.1f, 5);
    const auto foreignNode = treeToBytes (juce::ValueTree ("OtherPlugin", { { "factor", 0.1f } }));
    const auto foreignText = juce::String::toHexString (foreignNode.getData(), (int) foreignNode.getSize());

    auto namesNoPossibleFile = treeFromBytes (other);
    namesNoPossibleFile.getChildWithName ("TestProcessor").setProperty ("loaded_preset", juce::String::repeatedString ("Lead_", 200'000), nullptr);

    const juce::MemoryBlock damaged[] { {},
                                        { other.getData(), other.getSize() - 1 },
                                        { other.getData(), other.getSize() / 2 },
                                        { "<xml/>", 6 },
                                        treeToBytes (juce::ValueTree ("state", { { "name", "x" } }, { { "OtherPlugin", {} } })),
                                        treeToBytes (juce::ValueTree ("other", {}, { { "TestProcessor", {} } })),
                                        treeToBytes (juce::ValueTree ("state", { { "state", foreignText } })),
                                        treeToBytes (namesNoPossibleFile) };

    for (const auto& data : damaged)
    {
        restore (master, data);
        EXPECT_EQ (stateOf (master), good);
    }
}

TEST_F (State, APresetLeavesSessionParametersAloneAndMayBeInTheOlderForm)
{
    TestProcessor source;
    restore (source, stateWith (0.5f));
    const auto node = source.SaveStateNode (false);
    EXPECT_FALSE (node.getChildWithName ("Session").isValid());

    const auto bytes = treeToBytes (node);
    master.param (TestProcessor::sessionOnly).setParamValue (2);
    EXPECT_TRUE (master.LoadStateNode (
        juce::ValueTree ("Preset", { { "state", juce::String::toHexString (bytes.getData(), (int) bytes.getSize()) } }), false));
    EXPECT_EQ (master.factor, 0.5f);
    EXPECT_EQ (master.value (TestProcessor::sessionOnly), 2);
}

TEST (OlderState, TheFilterEffectKnowsItsFormerName)
{
    const auto filter = InternalPlugin::CreatePluginInstance (2);
    auto& resonance = *filter->getMidiParam (3);
    resonance.setParamValue (7);

    juce::ValueTree older ("AutoFilter");
    older.copyPropertiesAndChildrenFrom (filter->SaveStateNode (false), nullptr);
    const auto bytes = treeToBytes (older);
    const auto asText = juce::String::toHexString (bytes.getData(), (int) bytes.getSize());

    for (const auto& holder : { juce::ValueTree ("Preset", {}, { older }), juce::ValueTree ("Preset", { { "state", asText } }) })
    {
        resonance.setParamValue (2);
        EXPECT_TRUE (filter->LoadStateNode (holder, false));
        EXPECT_EQ (resonance.getParamValue(), 7);
    }
}

TEST_F (State, ADeletedProcessorAbandonsItsLoad)
{
    auto doomed = std::make_unique<TestProcessor> (TestProcessor::master);
    Player (*doomed).render (noise (512));
    restore (*doomed, stateWith (0.5f));
    EXPECT_TRUE (doomed->isLoading());

    doomed.reset();
    deliverMessages();
}

TEST_F (StateThreads, AHostThreadSetsAndGetsWhileAudioRuns)
{
    const std::array states { stateWith (0.5f, 2), stateWith (0.25f, 3) };
    Player player (master);
    const AudioThread audio (player);
    std::atomic<bool> done = false;

    const std::jthread host (
        [&]
        {
            for (size_t round = 0; round < 30; ++round)
            {
                restore (master, states[round % 2]);

                do
                    EXPECT_EQ (stateOf (master), states[round % 2]);
                while (round % 3 == 0 && master.isLoading());
            }

            done = true;
        });

    ASSERT_TRUE (waitUntil ([&] { return done && ! master.isLoading(); }));
    EXPECT_EQ (master.factor, 0.25f);
    EXPECT_EQ (audio.numAllocations, 0);
}
} // namespace tessarel::test
