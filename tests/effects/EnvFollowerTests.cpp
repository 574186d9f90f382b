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
} // namespace tessarel::test
