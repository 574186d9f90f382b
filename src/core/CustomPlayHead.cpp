#include "core/CustomPlayHead.h"

namespace tessarel
{
juce::AudioPlayHead::PositionInfo CustomPlayHead::getPositionInfo() const noexcept
{
    PositionInfo info;
    info.setIsPlaying (playing);

    if (hasBpm)
        info.setBpm (bpm.load());

    if (hasPpq)
        info.setPpqPosition (ppq.load());

    if (hasTime)
        info.setTimeInSamples (timeInSamples.load());

    if (hasTimeSignature)
        info.setTimeSignature (TimeSignature { numerator, denominator });

    return info;
}

int CustomPlayHead::getBeatsPerMeasure() const noexcept
{
    return hasTimeSignature ? numerator.load() : 4;
}

int CustomPlayHead::getCurrentBeat() const noexcept
{
    if (! hasPpq || ! hasTimeSignature)
        return 1;

    return 1 + (int) juce::negativeAwareModulo ((juce::int64) std::floor (ppq), (juce::int64) numerator);
}

std::optional<double> CustomPlayHead::getReportedBpm() const noexcept
{
    const auto reported = reportedBpm.load();
    return std::isnan (reported) ? std::nullopt : std::optional (reported);
}

void CustomPlayHead::setBpm (double newBpm) noexcept
{
    const auto isUsable = newBpm > 0 && std::isfinite (newBpm);
    reportedBpm = newBpm;

    if (isUsable)
        bpm = newBpm;

    hasBpm = isUsable;
}

void CustomPlayHead::setPpqPosition (double quarterNotes) noexcept
{
    constexpr auto farthest = 1e9;
    const auto isUsable = std::abs (quarterNotes) < farthest;

    if (isUsable)
        ppq = quarterNotes;

    hasPpq = isUsable;
}

void CustomPlayHead::updateFromDAW (const PositionInfo& info, int oversampling) noexcept
{
    constexpr auto unknown = std::numeric_limits<double>::quiet_NaN();
    setBpm (info.getBpm().orFallback (unknown));
    setPpqPosition (info.getPpqPosition().orFallback (unknown));

    const auto signature = info.getTimeSignature().orFallback (TimeSignature { 0, 0 });
    const auto isSignature = signature.numerator > 0 && signature.denominator > 0;

    if (isSignature)
    {
        numerator = signature.numerator;
        denominator = signature.denominator;
    }

    hasTimeSignature = isSignature;
    timeInSamples = info.getTimeInSamples().orFallback (0) * oversampling;
    hasTime = info.getTimeInSamples().hasValue();
    playing = info.getIsPlaying();
}

void CustomPlayHead::runFree() noexcept
{
    hasBpm = hasPpq = hasTime = hasTimeSignature = playing = true;
    reportedBpm = bpm.load();
}

void CustomPlayHead::moveMarkers (int numSamples, double sampleRate) noexcept
{
    if (! playing)
        return;

    ppq += numSamples / sampleRate * bpm / 60;
    timeInSamples += numSamples;
}

bool CustomPlayHead::takeTurn (unsigned& lastSeenMove) noexcept
{
    // On failure this leaves the present count in lastSeenMove.
    const auto hasTurn = numMoves.compare_exchange_strong (lastSeenMove, lastSeenMove + 1);
    lastSeenMove += hasTurn ? 1 : 0;
    return hasTurn;
}
} // namespace tessarel
