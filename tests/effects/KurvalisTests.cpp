#include "effects/KurvalisAP.h"
#include "tests/support/ChangeCounter.h"
#include "tests/support/Scenes.h"
#include "tests/support/ToneResponse.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
using enum KurvalisAP::Param;

struct Kurvalis : testing::Test
{
    /** Makes a bank a straight line that adds the same gain to every level. */
    void drawGain (int bank, float gainDb)
    {
        for (int i = 0; i < KurvalisAP::responseResolution; ++i)
            effect.setGainResponse (bank, i, juce::jmap (float (i), 0.0f, 999.0f, -60.0f, 0.0f) + gainDb);
    }

    KurvalisAP effect, restored;
    Player player { effect };
};
} // namespace

TEST_F (Kurvalis, StartsOnItsDefaultCurve)
{
    EXPECT_NEAR (effect.getGainTargetFor (0.01f, 0), 20, 0.05);
    EXPECT_NEAR (effect.getGainTargetFor (1, 1), -3, 0.001);
    EXPECT_NEAR (effect.getGainTargetFor (0, 0), 0, 0.001);
    EXPECT_NEAR (measureGainDb (player, { .amplitude = 0.01f }), 18.5, 1.5);
}

TEST_F (Kurvalis, SwitchedOffLeavesTheAudioAndItsOwnStateAsTheyWere)
{
    const auto before = noise (6000), passed = noise (3000, 0.5f), after = noise (6000, 0.1f);
    Player other { restored };
    player.render (before);
    other.render (before);

    effect.param (enabled).setParamValue (0);
    EXPECT_EQ (largestDifference (player.render (passed), passed), 0);

    // As though the blocks it let through had never come.
    effect.param (enabled).setParamValue (1);
    EXPECT_EQ (largestDifference (player.render (after), other.render (after)), 0);
}

TEST_F (Kurvalis, BendsSortsAndSurvivesAnEmptyBank)
{
    auto& nodes = effect.nodeBanks[0];
    nodes.add (std::make_unique<KurvalisAP::ControlNode> (-30.0f, -30.0f))->curve_y = 1;
    effect.sortControlNodes();
    EXPECT_NEAR (effect.getValueAt (0.75f, 0), 0.5 + 0.75 * 0.45, 1e-5);

    nodes.clear();
    effect.rebuildGainResponses();
    EXPECT_NEAR (effect.getGainTargetFor (0.05f, 0), 0, 0.001);
}

TEST_F (Kurvalis, MorphsBetweenItsBanksOrPlaysOneAndRemembersWhich)
{
    drawGain (0, -12);
    drawGain (1, -4);
    effect.param (morph).setParamValue (50);
    EXPECT_NEAR (measureGainDb (player, {}), -8, 0.1);

    effect.setMorphEnabled (false);
    EXPECT_NEAR (measureGainDb (player, {}), -12, 0.1);
    effect.setBankB (true);
    EXPECT_NEAR (measureGainDb (player, {}), -4, 0.1);

    // The diagonal in bank B, and the default boost in bank A.
    effect.nodeBanks[1].clear();
    copyState (effect, restored);
    Player restoredPlayer (restored);
    EXPECT_NEAR (measureGainDb (restoredPlayer, {}), 0, 0.1);
}

TEST_F (Kurvalis, WorksOnlyBetweenItsCrossovers)
{
    drawGain (0, -12);
    effect.param (loCrossover).setParamValue (200);
    effect.param (hiCrossover).setParamValue (2000);

    for (const auto isAlone : { false, true })
    {
        effect.bandOnly = isAlone;
        EXPECT_NEAR (measureGainDb (player, { .frequencyHz = 630 }), -12.3, 0.2);

        for (const auto hz : { 50.0, 8000.0 })
            EXPECT_NEAR (std::max (measureGainDb (player, { .frequencyHz = hz }), -80.0), isAlone ? -80 : 0, 0.2) << hz;
    }
}

TEST_F (Kurvalis, KeepsItsCrossoversApartButRestoresAnyPair)
{
    auto &lo = effect.param (loCrossover), &hi = effect.param (hiCrossover);

    hi.updateValue (0.4f);
    lo.updateValue (0.9f);
    EXPECT_NEAR (lo.getValue(), 0.39, 0.001);
    hi.updateValue (0.1f);
    EXPECT_NEAR (hi.getValue(), 0.4, 0.001);

    lo.startGesture();
    lo.updateValue (0.9f);
    player.render (noise (16));
    lo.endGesture();
    EXPECT_NEAR (lo.getParamValue(), hi.getParamValue(), 0.11);

    restored.param (loCrossover).setParamValue (5000);
    copyState (restored, effect);
    EXPECT_NEAR (lo.getParamValue(), 5000, 0.11);
}

TEST (KurvalisBeforeARate, TakesACrossedPairAsItComesAndTellsNobody)
{
    // A host sets a stored pair one parameter at a time, before it has prepared anything. The first block pulls them together.
    KurvalisAP effect;
    effect.sharedData->sampleRate = 0;
    const ChangeCounter changes (effect);
    auto &lo = effect.param (loCrossover), &hi = effect.param (hiCrossover);

    hi.updateValue (0.4f);
    lo.updateValue (0.9f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (lo.getValue(), 0.9f);
    EXPECT_EQ (changes.count, 0);

    Player (effect).render (noise (16));
    EXPECT_NEAR (lo.getParamValue(), hi.getParamValue(), 0.11);
}

TEST_F (Kurvalis, StoresItsNodesAndBoundsTheirNumber)
{
    for (const auto levelDb : { -30.0f, -10.0f })
        effect.nodeBanks[0].add (std::make_unique<KurvalisAP::ControlNode> (levelDb, levelDb))->curve_y = 0.25f;

    effect.sortControlNodes();
    effect.rebuildGainResponses();
    effect.bandOnly = true;

    copyState (effect, restored,
               [] (juce::ValueTree scene)
               {
                   EXPECT_EQ (int (scene["numCntlPoints"]), 5);
                   EXPECT_TRUE (scene.getChildWithName ("cntl4").isValid() && scene.getChildWithName ("cntlB2").isValid());
               });

    EXPECT_TRUE (restored.bandOnly);
    EXPECT_EQ (restored.getGainTargetFor (0.1f, 0), effect.getGainTargetFor (0.1f, 0));

    loadKeys (restored, { { "numCntlPoints", -7 }, { "numCntlPointsB", std::numeric_limits<int>::max() } });
    EXPECT_EQ (restored.nodeBanks[0].size(), 5);
    EXPECT_EQ (restored.nodeBanks[1].size(), KurvalisAP::responseResolution);
}
} // namespace tessarel::test
