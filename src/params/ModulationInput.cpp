#include "params/ModulationInput.h"

namespace tessarel
{
namespace
{
std::int64_t toFixedPoint (float value) noexcept
{
    constexpr float largest = 1000;
    return std::isnan (value) ? 0 : (std::int64_t) (std::clamp (value, -largest, largest) * ParamHandle::Modulation::unit);
}
} // namespace

ModulationInput::ModulationInput (MidiParam& target, juce::Colour modulatorColour) : handle (target.handle), colour (modulatorColour) {}

void ModulationInput::setDepth (float depth) noexcept
{
    const auto share = isConnected ? toFixedPoint (std::abs (depth)) : 0;
    const auto change = share - depthShare.exchange (share);
    auto& sums = handle->modulation;

    sums.depth += change;
    sums.red += change * colour.getRed();
    sums.green += change * colour.getGreen();
    sums.blue += change * colour.getBlue();
}

void ModulationInput::setOffset (float offset) noexcept
{
    exchangeOffset (toFixedPoint (offset));

    // Checked afterwards, since disconnect() may have run at any point before.
    if (! isConnected)
        exchangeOffset (0);
}

void ModulationInput::exchangeOffset (std::int64_t share) noexcept
{
    if (const auto previous = offsetShare.exchange (share); previous != share)
    {
        handle->modulation.offset += share - previous;
        hasNewOffset = true;
    }
}

// A parameter that joins or leaves a value refreshes that value itself, so only a new offset needs to be applied.
void ModulationInput::commit()
{
    if (hasNewOffset.exchange (false))
        handle->visit ([] (MidiParam& param) { param.shared()->applyModulation(); });
}

void ModulationInput::disconnect()
{
    if (! isConnected.exchange (false))
        return;

    setDepth (0);
    exchangeOffset (0);
    commit();
}
} // namespace tessarel
