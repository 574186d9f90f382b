#include "effects/EnvFollowerProcessor.h"
#include "tests/support/Audio.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
TEST (EnvelopeFollower, PlaysItsEnvelopeWhileTheInputIsLoudAndLeavesTheAudioAlone)
{
    EnvFollowerProcessor follower;
    Player player (follower);
    EXPECT_EQ (follower.enabledParam.getParamValue(), 0);

    player.render (sine (1000, 0.005f, 1024));
    EXPECT_FALSE (follower.adsr->isPlaying());

    const auto loud = sine (1000, 0.1f, 24000);
    EXPECT_EQ (largestDifference (player.render (loud), loud), 0);
    EXPECT_EQ (follower.adsr->getStage(), ADSRMod::sustainStage);
    EXPECT_FLOAT_EQ (follower.adsr->getCurrentEnvelopValue(), 0.5f);

    player.render (constant (0, 512));
    EXPECT_EQ (follower.adsr->getStage(), ADSRMod::releaseStage);
    player.render (sine (1000, 0.1f, 512));
    EXPECT_EQ (follower.adsr->getStage(), ADSRMod::attackStage);

    player.render (constant (0, 25000));
    EXPECT_FALSE (follower.adsr->isPlaying());
}

TEST (EnvelopeFollower, DrawsALevelAndAnEnvelopePerBlockAndHearsAMonoBlockWithTheLastRightChannel)
{
    EnvFollowerProcessor follower;
    Player player (follower);

    const auto readAll = [] (LockFreeQueue& queue)
    {
        std::vector<float> values (size_t (queue.getNumReady()));
        queue.readFrom (values.data(), int (values.size()));
        return values;
    };

    // The left channel is silent: the level is half of the right's, -26 dB, above the threshold.
    auto rightOnly = constant (0.1f, 1024);
    rightOnly.clear (0, 0, rightOnly.getNumSamples());
    player.render (rightOnly, 512);

    auto levels = readAll (*follower.levelQueue);
    ASSERT_EQ (levels.size(), 2u);
    EXPECT_FLOAT_EQ (levels.back(), std::sqrt (0.05f));

    const auto envelopes = readAll (*follower.envelopeQueue);
    ASSERT_EQ (envelopes.size(), 2u);
    EXPECT_GT (envelopes[1], envelopes[0]);
    EXPECT_FLOAT_EQ (envelopes[1], follower.adsr->getCurrentEnvelopValue());

    // A mono block has no right channel of its own, so the last one stands in for it.
    player.render (constant (0, 512, 1));
    levels = readAll (*follower.levelQueue);
    ASSERT_EQ (levels.size(), 1u);
    EXPECT_FLOAT_EQ (levels[0], std::sqrt (0.05f));
    EXPECT_EQ (follower.adsr->getStage(), ADSRMod::attackStage);
}

} // namespace tessarel::test
