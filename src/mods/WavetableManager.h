#pragma once

#include "mods/WaveShape.h"

#include <juce_events/juce_events.h>

namespace tessarel
{
/** One cycle of a wave at each of a row of skews. It never changes once made, so any thread may read it. */
class WavetableGrid
{
public:
    explicit WavetableGrid (WaveType);

    /** Reads the table nearest to `skew`, -1..1. */
    float valueAt (double cycles, float skew) const noexcept;

private:
    static constexpr int numSkews = 65, tableLength = 512;

    std::vector<std::array<float, tableLength + 1>> tables { numSkews };
};

/** Renders the grids from which pictures of waves are drawn, on a thread of its own, and sends a change message as each is ready.

    Sound never comes from a grid, so it cannot depend on when one is ready. Any thread but the audio thread.
*/
class WavetableManager final : public juce::ChangeBroadcaster,
                               private juce::Thread
{
public:
    /** The process's one service, which lives for as long as anybody holds it. */
    static std::shared_ptr<WavetableManager> getInstance();
    static std::shared_ptr<WavetableManager> getInstanceWithoutCreating();

    ~WavetableManager() override;

    static juce::String getAlgorithmicName (int waveType) { return "ALG_" + juce::String (waveType); }

    /** Queues the grid of a wave type, unless it is loaded. */
    void loadAlgorithmicWave (int waveType);

    /** Null until it is ready. */
    std::shared_ptr<const WavetableGrid> getGrid (const juce::String& name) const;

private:
    WavetableManager() : Thread ("WavetableRenderThread") {}

    void run() override;

    std::array<std::atomic<bool>, numWaveTypes> wanted {};
    mutable std::mutex gridLock;
    std::map<juce::String, std::shared_ptr<const WavetableGrid>> grids;
};
} // namespace tessarel
