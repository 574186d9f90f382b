#include "mods/WaveGenerator.h"

#include "mods/Timing.h"
#include "mods/WavetableManager.h"
#include "support/StoredNumber.h"

namespace tessarel
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

/** Scaled so that the sum stays within the range of its parts. */
float mixPartials (float wave, float partial, float depth) noexcept
{
    return (wave + depth * partial) / (1 + depth);
}
} // namespace

float WaveGenerator::getValueAt (float angle, float) const noexcept
{
    const auto shape = getShape();
    const auto cycle = std::floor (publishedCycles.load()), position = cycleFraction (angle / twoPi);

    return mixPartials (shape.valueAt (cycle + position), shape.valueAt (cycle + position * getToneRatio()), overtoneDepth);
}

float WaveGenerator::getCurrentPhase() const noexcept
{
    return (float) (cycleFraction (publishedCycles) * twoPi);
}

void WaveGenerator::publishPhase (double cycleCount, double cyclesPerSample) noexcept
{
    publishedCycles = cycleCount;
    phaseIncrement = (float) (cyclesPerSample * twoPi);
}

void WaveGenerator::resetPhase() noexcept
{
    cycles = toneCycles = 0;
    phaseShiftCycles.reset();
}

void WaveGenerator::render (std::span<float> output, double frequencyHz, double sampleRate) noexcept
{
    constexpr double phaseGlideSeconds = 0.01, lowestAudibleHz = 20;
    constexpr double longestCount = 1 << 20; // Keeps the count small enough for its fraction to stay exact.

    const auto shape = getShape();
    const auto step = frequencyHz / sampleRate;
    const double ratio = getToneRatio(), shiftTarget = phaseAngleTarget / twoPi;
    const auto glide = std::min (1.0, 1 / (phaseGlideSeconds * sampleRate));
    const float depth = overtoneDepth;
    const bool isBandLimited = bandLimited || frequencyHz > lowestAudibleHz, restartsTone = hardSync;

    const auto read = [&] (double time, double speed)
    { return isBandLimited ? shape.bandLimitedValueAt (time, speed) : shape.valueAt (time); };
    auto shift = phaseShiftCycles.value_or (shiftTarget);

    for (auto& sample : output)
    {
        shift += (shiftTarget - shift) * glide;
        sample = read (cycles + shift, step);

        if (depth > 0)
        {
            const auto toneTime = restartsTone ? cycleFraction (cycles + shift) * ratio : toneCycles + shift * ratio;
            sample = mixPartials (sample, read (toneTime, step * ratio), depth);
        }

        cycles += step;
        toneCycles += step * ratio;
    }

    cycles = std::fmod (cycles, longestCount);
    toneCycles = std::fmod (toneCycles, longestCount);
    phaseShiftCycles = shift;
    publishPhase (cycles + shift, step);
}

void WaveGenerator::renderSnapshot (juce::AudioBuffer<float>& buffer, int numSamples, WaveType type) const
{
    buffer.setSize (1, std::max (0, numSamples));
    buffer.clear();

    const auto manager = WavetableManager::getInstanceWithoutCreating();
    const auto grid = manager != nullptr ? manager->getGrid (WavetableManager::getAlgorithmicName (type)) : nullptr;

    if (grid == nullptr)
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto position = cycleFraction (1.5 * i / numSamples - 0.25);
        buffer.setSample (0, i,
                          mixPartials (grid->valueAt (position, skew), grid->valueAt (position * getToneRatio(), skew), overtoneDepth));
    }
}

void WaveGenerator::triggerRefresh()
{
    if (const auto manager = WavetableManager::getInstanceWithoutCreating())
        manager->loadAlgorithmicWave (waveType);

    sendChangeMessage();
}

void WaveGenerator::saveScene (juce::ValueTree node) const
{
    const auto write = [&] (const char* key, const auto& setting) { node.setProperty (key, setting.load(), nullptr); };

    write ("waveType", waveType);
    write ("volume", volume);
    write ("pan", pan);
    write ("skew", skew);
    write ("blepOvertoneDepth", overtoneDepth);
    write ("phaseAngleTarget", phaseAngleTarget);
    write ("stereo", stereo);
    write ("hardSync", hardSync);
    write ("toneOffset", toneOffset);
}

void WaveGenerator::loadScene (const juce::ValueTree& node)
{
    const auto read = [&] (const char* key, std::atomic<float>& setting, float low, float high)
    { setting = readStoredNumber (node, key, low, high, setting); };

    waveType = toWaveType (node.getProperty ("waveType", waveType.load()));
    stereo = (bool) node.getProperty ("stereo", stereo.load());
    hardSync = (bool) node.getProperty ("hardSync", hardSync.load());

    read ("volume", volume, 0, 1);
    read ("pan", pan, -1, 1);
    read ("skew", skew, -1, 1);
    read ("blepOvertoneDepth", overtoneDepth, 0, 1);
    read ("phaseAngleTarget", phaseAngleTarget, (float) -twoPi, (float) twoPi);
    read ("toneOffset", toneOffset, 0, 24);

    triggerRefresh();
}
} // namespace tessarel
