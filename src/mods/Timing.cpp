#include "mods/Timing.h"

#include "params/MidiParam.h"

namespace tessarel
{
namespace
{
double secondsOf (double value, const MidiParam& param, double measureSeconds) noexcept
{
    constexpr double shortest = 1.0e-6, longest = 1.0e6;

    const auto seconds = [&]
    {
        switch (param.getQuantizeType())
        {
            case QuantizeType::beat: return value * measureSeconds;
            case QuantizeType::pitch: return 1 / (440 * std::exp2 ((value - 69) / 12));
            case QuantizeType::unquantised: break;
        }

        return param.hasUnits ("ms") ? value / 1000 : 1 / value;
    }();

    return seconds > shortest ? std::min (seconds, longest) : shortest;
}
} // namespace

double toSeconds (const MidiParam& param, double measureSeconds) noexcept
{
    return secondsOf (param.getParamValue(), param, measureSeconds);
}

void setFollowsTempo (MidiParam& param, bool shouldFollow, double measureSeconds)
{
    if (shouldFollow == (param.getQuantizeType() == QuantizeType::beat))
        return;

    const auto seconds = secondsOf (param.getUnmodulatedValue(), param, measureSeconds);

    param.setBeatQuant (shouldFollow ? BeatQuantizations::common : BeatQuantizations::none);
    param.setParamValue ((float) (shouldFollow ? seconds / measureSeconds : param.hasUnits ("ms") ? seconds * 1000 : 1 / seconds));
}

double CycleClock::advance (const ModContext& context, double cycleSeconds, bool isLocked) noexcept
{
    if (isLocked && context.transport.isPlaying)
        if (const auto hostCycles = context.transport.getPositionSeconds() / cycleSeconds; std::isfinite (hostCycles))
            cycles = hostCycles;

    return std::exchange (cycles, cycles + context.getBlockSeconds() / cycleSeconds);
}
} // namespace tessarel
