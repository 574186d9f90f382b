#include "dsp/HeldGain.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
// Held or worked out afresh, each answer is the one for the level asked about, through repeats, moves back and levels off the scale.
TEST (HeldGain, GivesTheGainOfTheLevelAskedForWhetherItMovedOrNot)
{
    HeldGain held;
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto levelDb : { 0.0f, 0.0f, -6.0f, -6.0f, 0.0f, -200.0f, 12.0f, nan, nan, -6.0f })
    {
        const auto gain = held.fromDb (levelDb);

        if (std::isnan (levelDb))
            EXPECT_EQ (std::isnan (gain), std::isnan (juce::Decibels::decibelsToGain (levelDb)));
        else
            EXPECT_EQ (gain, juce::Decibels::decibelsToGain (levelDb)) << levelDb;
    }
}
} // namespace tessarel::test
