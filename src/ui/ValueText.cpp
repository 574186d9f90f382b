#include "ui/ValueText.h"

#include "params/MidiParam.h"

namespace tessarel
{
namespace
{
/** A value on its way to becoming text. */
struct Reading
{
    juce::String prefix;
    double number;
    juce::String units;
};

bool isPowerOfTwoAboveOne (double value)
{
    const auto whole = juce::roundToInt (value);
    return whole > 1 && juce::isPowerOfTwo (whole) && std::abs (value - whole) <= 0.01;
}

/** Shows a fraction by its denominator, which for a note length may be that of a triplet or a dotted note. */
void showAsReciprocal (Reading& reading)
{
    constexpr auto margin = 0.0001;
    const auto magnitude = std::abs (reading.number);

    if (magnitude < margin || magnitude + margin > 1.0)
    {
        reading.prefix = {};
        return;
    }

    if (reading.number < 0.0)
        reading.prefix = "-" + reading.prefix;

    const auto denominator = 1.0 / magnitude;

    if (isPowerOfTwoAboveOne (denominator / 3.0))
        reading = { reading.prefix, std::round (denominator * 2.0 / 3.0), "trip" };
    else if (isPowerOfTwoAboveOne (denominator * 3.0))
        reading = { reading.prefix, std::round (denominator * 3.0 / 2.0), "dot" };
    else
        reading = { reading.prefix, denominator, {} };
}

/** A compressor stores the ratio n:1 as 1 - 1/n. */
void showAsRatio (Reading& reading)
{
    const auto ratio = 1.0 / (1.0 - reading.number);
    reading.prefix = (std::isinf (ratio) ? juce::String::fromUTF8 ("∞") : juce::String (ratio, 1)) + ":";
    reading.number = 1.0;
}

/** Fewer decimals the larger the number, and none for a fraction too small to matter. */
juce::String numberText (double number)
{
    const auto whole = std::trunc (number);
    const auto magnitude = std::abs (number), fraction = std::abs (number - whole);
    constexpr auto floatError = 1.0e-6; // 2.1f is a little below 2.1.

    if (magnitude > 10.0 || fraction + floatError < (magnitude > 1.0 ? 0.1 : 0.01))
        return juce::String ((juce::int64) whole);

    return juce::String (number, magnitude > 1.0 ? 1 : 2);
}

Reading readingOf (const MidiParam& param, double realValue)
{
    const auto beat = param.getParam()->getBeatQuant();
    Reading reading { param.getCustomPrefix(), realValue, param.getUnits() };

    if (beat == BeatQuantizations::allInts)
        reading.number = std::round (reading.number);

    if (reading.units == "meas")
        reading.prefix = beat != BeatQuantizations::none ? "1/" : "";

    if (reading.prefix == "1/" || reading.prefix == "1:")
        showAsReciprocal (reading);
    else if (reading.prefix == ":1")
        showAsRatio (reading);

    if (reading.number >= 1000.0)
        reading = { reading.prefix, reading.number / 1000.0, reading.units == "ms" ? "s" : "k" + reading.units };

    if (std::abs (reading.number - std::trunc (reading.number)) > 0.999)
        reading.number = std::round (reading.number);

    return reading;
}
} // namespace

juce::String getValueText (const MidiParam& param)
{
    // The allowance keeps the position 1/3 of four names from falling just short of the second.
    if (const auto names = param.getValueNames(); ! names.isEmpty() && ! param.valueNamesAreNumbers())
        return names[(int) ((float) (names.size() - 1) * param.getParamValueProp() + 1.0e-4f)];

    return getValueText (param, param.getParamValue());
}

juce::String getValueText (const MidiParam& param, double realValue)
{
    const auto reading = readingOf (param, realValue);

    if (const auto range = param.getMaxRange(); reading.units == "semis" && range.getStart() >= 0.0f && range.getEnd() > 24.0f)
        return juce::MidiMessage::getMidiNoteName ((int) reading.number, false, true, 4);

    return reading.prefix + numberText (reading.number) + " " + reading.units;
}
} // namespace tessarel
