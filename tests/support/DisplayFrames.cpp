#include "tests/support/DisplayFrames.h"

#include "tests/support/Waiting.h"

namespace tessarel::test
{
namespace
{
// A clock asked to tick more often than any display shows frames ticks at each of them.
constexpr auto everyFrame = 1000.0;
} // namespace

bool waitForFrames (juce::Component& shown, int numFrames, int timeoutMs)
{
    int frames = 0;
    const FrameClock clock (shown, everyFrame,
                            [&]
                            {
                                ++frames;
                                return false;
                            });
    return waitUntil ([&] { return frames >= numFrames; }, timeoutMs);
}

FrameWitness::FrameWitness()
    : clock (view, everyFrame,
             [this]
             {
                 ++frames;
                 return false;
             })
{}

bool FrameWitness::waitFor (int numFrames, int timeoutMs)
{
    frames = 0;
    return waitUntil ([&] { return frames >= numFrames; }, timeoutMs);
}
} // namespace tessarel::test
