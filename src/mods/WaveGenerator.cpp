#include "mods/WaveGenerator.h"

#include "mods/Timing.h"
#include "mods/WavetableManager.h"
#include "support/StoredNumber.h"

namespace tessarel
{
namespace
{
constexpr auto twoPi = juce::MathConstants<double>::twoPi;
constexpr double phaseGlideSeconds = 0.01;

/** What fmod() gives, without its cost while the count is short, as it nearly always is. */
double shorten (double count, double longest) noexcept
{
    return std::abs (count) < longest ? count : std::fmod (count, longest);
}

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

// Only displays read these, so they need no ordering, which would make each store several times as dear.
void WaveGenerator::publishPhase (double cycleCount, double cyclesPerSample) noexcept
{
    publishedCycles.store (cycleCount, std::memory_order_relaxed);
    phaseIncrement.store ((float) (cyclesPerSample * twoPi), std::memory_order_relaxed);
}

void WaveGenerator::resetPhase() noexcept
{
    cycles = toneCycles = 0;
    phaseShiftCycles.reset();
}

void WaveGenerator::render (std::span<float> output, double frequencyHz, double sampleRate) noexcept
{
    constexpr double lowestAudibleHz = 20;
    constexpr double longestCount = 1 << 20; // Keeps the count small enough for its fraction to stay exact.

    const auto shape = getShape();
    const auto step = frequencyHz / sampleRate;
    const double ratio = getBlockToneRatio(), shiftTarget = phaseAngleTarget / twoPi;
    const auto glide = getBlockGlide (sampleRate);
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

    cycles = shorten (cycles, longestCount);
    toneCycles = shorten (toneCycles, longestCount);
    phaseShiftCycles = shift;
    publishPhase (cycles + shift, step);
}

// The power and the division cost as much as several samples, and their inputs seldom move.
float WaveGenerator::getBlockToneRatio() noexcept
{
    if (const float offset = toneOffset; ! juce::exactlyEqual (offset, blockToneOffset))
    {
        blockToneOffset = offset;
        blockToneRatio = std::exp2 (offset / 12);
    }

    return blockToneRatio;
}

double WaveGenerator::getBlockGlide (double sampleRate) noexcept
{
    if (! juce::exactlyEqual (sampleRate, blockGlideRate))
    {
        blockGlideRate = sampleRate;
        blockGlide = std::min (1.0, 1 / (phaseGlideSeconds * sampleRate));
    }

    return blockGlide;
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
