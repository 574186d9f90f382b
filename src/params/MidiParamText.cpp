#include "params/MidiParam.h"

/*  The text that hosts show for a value, and read back. The units are not part of it: hosts add the label themselves. */

namespace tessarel
{
namespace
{
juce::String numberText (float value, bool isWhole)
{
    const auto magnitude = std::abs (value);

    if (isWhole || magnitude >= 1000)
        return juce::String (std::round ((double) value), 0);

    const auto decimals = magnitude >= 100 ? 1 : magnitude >= 1 ? 2 : 3;
    const auto text = juce::String (value, decimals).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
    return text == "-0" ? "0" : text;
}

/** Every beat division is a whole number of 384ths of a measure. */
juce::String measuresText (float measures)
{
    constexpr int ticksPerMeasure = 384;
    const auto ticks = measures * ticksPerMeasure;

    if (ticks < 1 || measures > 64 || std::abs (ticks - std::round (ticks)) > 0.001f)
        return numberText (measures, false);

    const auto divisor = std::gcd (juce::roundToInt (ticks), ticksPerMeasure);
    const juce::String numerator (juce::roundToInt (ticks) / divisor);
    return divisor == ticksPerMeasure ? numerator : numerator + "/" + juce::String (ticksPerMeasure / divisor);
}

/** A compressor stores the ratio n:1 as 1 - 1/n. */
juce::String ratioText (float value)
{
    return (value >= 1 ? "inf" : numberText (1 / (1 - value), false)) + ":1";
}

float readNumber (const juce::String& text)
{
    const auto number = text.getFloatValue();

    if (const auto denominator = text.fromFirstOccurrenceOf ("/", false, false).getFloatValue(); denominator > 0)
        return number / denominator;

    return text.containsIgnoreCase ("k") ? number * 1000 : number;
}

juce::StringArray labelsOf (const MidiParam& param)
{
    if (auto names = param.getValueNames(); ! names.isEmpty() && ! param.valueNamesAreNumbers())
        return names;

    return param.isBoolean() ? juce::StringArray { "Off", "On" } : juce::StringArray();
}
} // namespace

juce::String MidiParam::getText (float normalised, int maximumLength) const
{
    const auto real = shared()->scale.read()->constrain (convertFrom0to1 (mirrored (normalised)));

    const auto text = [&]
    {
        if (const auto labels = labelsOf (*this); ! labels.isEmpty())
            return labels[(int) ((float) (labels.size() - 1) * convertTo0to1 (real) + 1.0e-4f)];

        if (getQuantizeType() == QuantizeType::beat)
            return measuresText (real);

        return getCustomPrefix() == ":1" ? ratioText (real) : numberText (real, isDiscrete());
    }();

    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float MidiParam::getValueForText (const juce::String& untrimmed) const
{
    const auto text = untrimmed.trim();
    const auto labels = labelsOf (*this);

    if (const auto index = labels.indexOf (text, true); index >= 0)
        return mirrored ((float) index / (float) std::max (1, labels.size() - 1));

    const auto number = readNumber (text);
    return mirrored (convertTo0to1 (getCustomPrefix() == ":1" ? 1 - 1 / std::max (number, 1.0e-6f) : number));
}
} // namespace tessarel
