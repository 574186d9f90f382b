#include "support/ExactWraps.h"

#include <array>
#include <bit>
#include <gtest/gtest.h>
#include <limits>

namespace tessarel::test
{
namespace
{
constexpr auto inf = std::numeric_limits<double>::infinity();

/** Bit for bit, so that the sign of a zero and a NaN count. */
bool isSame (double a, double b)
{
    return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b) || (std::isnan (a) && std::isnan (b));
}
} // namespace

TEST (ExactWraps, GiveWhatFmodGivesAtTheEdgesOfEachShortcut)
{
    const auto below = [] (double x) { return std::nextafter (x, -inf); };

    for (const double x : { 0.0, -0.0, 0.25, below (1.0), 1.0, 1.5, 3.0, 1e9 + 0.5, 9007199254740993.0, 1e300, -0.25, -1.0, -2.75, inf,
                            -inf, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min() })
        EXPECT_TRUE (isSame (exactFraction (x), std::fmod (x, 1.0))) << x;

    for (const double length : { 1.0, 3.0, 44100.0, 88201.0, 0.75 })
        for (const double x : { 0.0, -0.0, 0.5, below (length), length, length + 0.125, below (2 * length), 2 * length, 2 * length + 1,
                                7 * length + 0.375, -0.5, -length, -3 * length - 0.25, inf, std::numeric_limits<double>::quiet_NaN() })
            EXPECT_TRUE (isSame (exactWrap (x, length), std::fmod (x, length))) << x << " in " << length;
}

TEST (ExactWraps, WrapByWholeBeatsAsFmodDoes)
{
    const auto near = [] (double x) { return std::array { std::nextafter (x, -inf), x, std::nextafter (x, inf) }; };

    for (int beats = 1; beats <= 20; ++beats)
        for (const double multiple : { 0.0, 1.0, 3.0, 1000.0, 123456789.0, 0x1p52 / beats - 1, 0x1p52 / beats })
            for (const auto x : near (multiple * beats))
                for (const auto sign : { 1.0, -1.0 })
                    EXPECT_TRUE (isSame (exactWrapWhole (sign * x, beats), std::fmod (sign * x, beats))) << sign * x << " by " << beats;

    for (const double x : { -0.0, 0.1, 2.9999999, 1e300, inf, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_TRUE (isSame (exactWrapWhole (x, 4), std::fmod (x, 4))) << x;
}

TEST (ExactWraps, GiveWhatFmodGivesForPositionsThatAGrainPasses)
{
    // Float positions carried over a block of a grain, the way a looping read moves.
    for (const double length : { 2.0, 17.0, 4411.0, 96001.0 })
        for (double position = 0; position < 3 * length; position += length / 7.3 + 0.01)
        {
            const auto x = double (float (position)) + double (float (length / 3.1));
            EXPECT_TRUE (isSame (exactWrap (x, length), std::fmod (x, length))) << x << " in " << length;
            EXPECT_TRUE (isSame (exactFraction (x), std::fmod (x, 1.0))) << x;
        }
}
} // namespace tessarel::test
