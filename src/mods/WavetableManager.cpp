#include "mods/WavetableManager.h"

#include "mods/Timing.h"

namespace tessarel
{
namespace
{
std::mutex instanceLock;
std::weak_ptr<WavetableManager> instance;
} // namespace

WavetableGrid::WavetableGrid (WaveType type)
{
    for (size_t row = 0; row < tables.size(); ++row)
    {
        const WaveShape shape (type, juce::jmap ((float) row, 0.0f, numSkews - 1.0f, -1.0f, 1.0f));

        for (size_t i = 0; i <= tableLength; ++i)
            tables[row][i] = shape.valueAt ((double) (i % tableLength) / tableLength);
    }
}

float WavetableGrid::valueAt (double cycles, float skew) const noexcept
{
    const auto& table = tables[(size_t) std::clamp (juce::roundToInt ((skew + 1) / 2 * (numSkews - 1)), 0, numSkews - 1)];
    const auto position = cycleFraction (cycles) * tableLength;
    const auto index = (size_t) std::clamp ((int) position, 0, tableLength - 1);

    return std::lerp (table[index], table[index + 1], (float) (position - (double) index));
}

//==============================================================================
std::shared_ptr<WavetableManager> WavetableManager::getInstance()
{
    const std::scoped_lock lock (instanceLock);
    auto manager = instance.lock();

    if (manager == nullptr)
    {
        manager.reset (new WavetableManager);
        instance = manager;
    }

    return manager;
}

std::shared_ptr<WavetableManager> WavetableManager::getInstanceWithoutCreating()
{
    const std::scoped_lock lock (instanceLock);
    return instance.lock();
}

WavetableManager::~WavetableManager()
{
    stopThread (10000);
}

void WavetableManager::loadAlgorithmicWave (int waveType)
{
    if (toWaveType (waveType) != waveType || wanted[(size_t) waveType].exchange (true))
        return;

    startThread (Priority::low);
    notify();
}

std::shared_ptr<const WavetableGrid> WavetableManager::getGrid (const juce::String& name) const
{
    const std::scoped_lock lock (gridLock);
    const auto found = grids.find (name);
    return found != grids.end() ? found->second : nullptr;
}

void WavetableManager::run()
{
    for (; ! threadShouldExit(); wait (-1))
        for (int type = 0; type < numWaveTypes; ++type)
            if (const auto name = getAlgorithmicName (type); wanted[(size_t) type] && getGrid (name) == nullptr)
            {
                auto grid = std::make_shared<const WavetableGrid> (toWaveType (type));

                const std::scoped_lock lock (gridLock);
                grids[name] = std::move (grid);
                sendChangeMessage();
            }
}
} // namespace tessarel
