#include "params/ValueScale.h"

namespace tessarel
{
namespace
{
/** Unlike std::clamp, gives `low` for NaN. */
float limit (float value, float low, float high) noexcept
{
    return value > low ? std::min (value, high) : low;
}

float realAt (const juce::NormalisableRange<float>& range, float position) noexcept
{
    if (! (position > 0.0f))
        return range.start;

    return position >= 1.0f ? range.end : limit (range.convertFrom0to1 (position), range.start, range.end);
}

float positionOf (const juce::NormalisableRange<float>& range, float real) noexcept
{
    if (! (real > range.start))
        return 0.0f;

    return real >= range.end ? 1.0f : limit (range.convertTo0to1 (real), 0.0f, 1.0f);
}

float truncateInto (float value, juce::Range<float> range) noexcept
{
    // The position of a whole number may come back a rounding error short of it.
    const auto tolerance = std::min (0.01f, 1.0e-5f * range.getLength());
    const auto whole = std::trunc (value + std::copysign (tolerance, value));
    const auto lowest = std::ceil (range.getStart()), highest = std::floor (range.getEnd());

    return lowest <= highest ? std::clamp (whole, lowest, highest) + 0.0f : value; // The sum turns -0 into 0.
}

bool meansWholeSteps (BeatQuantizations::Beat beat) noexcept
{
    return beat == BeatQuantizations::allInts || beat == BeatQuantizations::wholeSteps;
}
} // namespace

void ValueScale::Block::setRanges (const juce::NormalisableRange<float>& range)
{
    maxRange = range;
    currentRange = range.getRange();
    isConfigured = true;
}

void ValueScale::Block::setMaxRange (juce::Range<float> range)
{
    maxRange.start = range.getStart();
    maxRange.end = range.getEnd();
    currentRange = range;
    isConfigured = true;
}

void ValueScale::Block::setCurrentRange (juce::Range<float> range)
{
    setMaxRange (maxRange.getRange().getUnionWith (range));
    currentRange = range;
}

//==============================================================================
ValueScale::ValueScale (const juce::NormalisableRange<float>& range)
{
    active().setRanges (range);
    active().isConfigured = range.getRange() != juce::Range (0.0f, 1.0f);

    block (QuantizeType::beat) = { .maxRange = { 1.0f / 64, 4.0f }, .currentRange = { 1.0f / 64, 4.0f }, .units = "meas" };
    block (QuantizeType::pitch).units = "semis";
}

float ValueScale::toReal (float position) const noexcept
{
    return realAt (active().maxRange, position);
}

float ValueScale::toPosition (float real) const noexcept
{
    return positionOf (active().maxRange, real);
}

float ValueScale::constrain (float real) const noexcept
{
    const auto range = active().currentRange;
    const auto limited = [range] (float value) { return limit (value, range.getStart(), range.getEnd()); };

    real = limited (active().maxRange.snapToLegalValue (limited (real)));

    if (activeType == QuantizeType::beat)
        real = Q_Functions::nearestDivision (real, beat, range);
    else if (activeType == QuantizeType::pitch)
        real = Q_Functions::nearestNote (real, pitch, key, range);

    return isWhole() ? truncateInto (real, range) : real;
}

bool ValueScale::isWhole() const noexcept
{
    return wholeNumbers || meansWholeSteps (beat);
}

float ValueScale::getDefaultPosition() const noexcept
{
    return defaultValue.isPosition ? limit (defaultValue.value, 0.0f, 1.0f)
                                   : positionOf (block (defaultValue.block).maxRange, defaultValue.value);
}

float ValueScale::getDefaultReal() const noexcept
{
    const auto isInPresentUnits = ! defaultValue.isPosition && defaultValue.block == activeType;
    return isInPresentUnits ? limit (defaultValue.value, active().maxRange.start, active().maxRange.end) : toReal (getDefaultPosition());
}

void ValueScale::selectBeat (BeatQuantizations::Beat division)
{
    beat = division;

    if (meansWholeSteps (division))
        return;

    pitch = MusicalScales::none;
    activeType = division == BeatQuantizations::none ? QuantizeType::unquantised : QuantizeType::beat;

    if (activeType == QuantizeType::beat)
        active().isConfigured = true;
}

void ValueScale::selectPitch (MusicalScales::Scale scale)
{
    pitch = scale;
    activeType = scale == MusicalScales::none ? QuantizeType::unquantised : QuantizeType::pitch;

    if (! meansWholeSteps (beat))
        beat = BeatQuantizations::none;

    if (activeType == QuantizeType::pitch && ! active().isConfigured)
        active().setRanges (block (QuantizeType::unquantised).maxRange);
}

bool ValueScale::isUsableRange (float start, float end) noexcept
{
    return start < end && std::isfinite (end - start);
}
} // namespace tessarel
