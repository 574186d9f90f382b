#include "params/MidiParam.h"

/*  A parameter's node in scenes and settings. What is read may be damaged, or made by hand. */

namespace tessarel
{
namespace
{
struct RangeKeys
{
    QuantizeType type;
    const char *start, *end;
};

constexpr RangeKeys rangeKeys[] { { QuantizeType::unquantised, "rangeStart", "rangeEnd" },
                                  { QuantizeType::beat, "beatRangeStart", "beatRangeEnd" },
                                  { QuantizeType::pitch, "pitchRangeStart", "pitchRangeEnd" } };

/** NaN when the key is missing. */
float readFloat (const juce::ValueTree& node, const juce::Identifier& key)
{
    constexpr double largest = std::numeric_limits<float>::max();
    const double number = node.getProperty (key, std::numeric_limits<double>::quiet_NaN());

    return std::abs (number) > largest ? (float) std::copysign (std::numeric_limits<double>::infinity(), number) : (float) number;
}

void writeScale (const ValueScale& scale, juce::ValueTree& node)
{
    node.setProperty ("units", scale.block (QuantizeType::unquantised).units, nullptr);
    node.setProperty ("quantizeType", (int) scale.activeType, nullptr);
    node.setProperty ("beatQuant", (int) scale.beat, nullptr);
    node.setProperty ("pitchQuant", (int) scale.pitch, nullptr);
    node.setProperty ("qKey", scale.key, nullptr);

    for (const auto& keys : rangeKeys)
        if (const auto& block = scale.block (keys.type); block.isConfigured || keys.type == QuantizeType::unquantised)
        {
            node.setProperty (keys.start, block.currentRange.getStart(), nullptr);
            node.setProperty (keys.end, block.currentRange.getEnd(), nullptr);
        }
}

void readQuantisation (ValueScale& scale, const juce::ValueTree& node)
{
    const auto beat = BeatQuantizations::fromNumber (node["beatQuant"]);
    const auto pitch = MusicalScales::fromMask (node["pitchQuant"]);

    // "all ints" leaves the active block as it is, so that block has a key of its own.
    scale.selectBeat ((int) node["quantizeType"] == (int) QuantizeType::beat ? BeatQuantizations::common : BeatQuantizations::none);
    scale.selectBeat (beat);

    if (pitch != MusicalScales::none)
        scale.selectPitch (pitch);

    scale.key = juce::negativeAwareModulo ((int) node["qKey"], 12);
}

void readScale (ValueScale& scale, const juce::ValueTree& node)
{
    if (node.hasProperty ("beatQuant") || node.hasProperty ("pitchQuant"))
        readQuantisation (scale, node);

    if (node.hasProperty ("units") && node["units"] != "meas")
        scale.block (QuantizeType::unquantised).units = node["units"];

    for (const auto& keys : rangeKeys)
    {
        auto& block = scale.block (keys.type);
        const auto start = readFloat (node, keys.start), end = readFloat (node, keys.end);

        if (ValueScale::isUsableRange (start, end)
            && ValueScale::isUsableRange (std::min (start, block.maxRange.start), std::max (end, block.maxRange.end))
            && block.currentRange != juce::Range (start, end))
            block.setCurrentRange ({ start, end });
    }
}
} // namespace

void MidiParam::saveScene (juce::ValueTree node) const
{
    auto child = node.getOrCreateChildWithName (getIdentifier(), nullptr);
    child.setProperty ("value", getUnmodulatedValue(), nullptr);
    writeScale (*shared()->scale.read(), child);
}

void MidiParam::loadScene (const juce::ValueTree& node)
{
    const auto child = node.getChildWithName (getIdentifier());

    if (! child.isValid())
        return;

    const auto value = shared();
    const auto stored = readFloat (child, "value");

    // In one step, so that nobody hears of the old value limited to the new range.
    value->updateScale ([&] (ValueScale& scale) { readScale (scale, child); });
    value->setReal (std::isnan (stored) ? getUnmodulatedValue() : stored, Audience::host);
    value->announce (Audience::controls);

    if (child.hasProperty ("value"))
        setEnabled (true);
}

void MidiParam::saveSettings (juce::ValueTree node, bool withValue) const
{
    auto child = node.getOrCreateChildWithName (getIdentifier(), nullptr);
    saveMappings (child);

    if (withValue && saveKind == SaveKind::settings)
        saveScene (node);
}

void MidiParam::loadSettings (const juce::ValueTree& node, bool withValue)
{
    if (const auto child = node.getChildWithName (getIdentifier()); child.isValid())
        loadMappings (child);

    if (withValue && saveKind == SaveKind::settings)
        loadScene (node);
}
} // namespace tessarel
