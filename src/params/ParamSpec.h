#pragma once

#include "params/MidiLearner.h"
#include "params/Quantisation.h"

#include <optional>

namespace tessarel
{
/** Where a parameter's value is stored. */
enum class SaveKind
{
    state = 0,   ///< In presets and in the host's project.
    session = 1, ///< In the host's project only.
    settings = 2 ///< With the per-product settings.
};

/** A parameter as data. Name only what differs from the defaults, in this order:

        addParam ({ .name = "Threshold", .range = { -60, 0 }, .units = "dB", .initial = -15, .reset = -12 });
        addParam ({ .name = "Freeze", .button = ButtonMode::toggle });
*/
struct ParamSpec
{
    juce::String name {};
    juce::String displayName {}; ///< The name, when empty.

    juce::NormalisableRange<float> range {};
    juce::String units {};
    std::optional<double> skew {};
    std::optional<double> midPoint {}; ///< The real value at mid-travel, in place of a skew.
    bool whole = false;

    /** Offers beat quantisation over a range in measures; `beat` switches it on. */
    std::optional<juce::NormalisableRange<float>> beatRange {};
    BeatQuantizations::Beat beat = BeatQuantizations::none;

    /** Offers pitch quantisation over a range in semitones; `pitch` switches it on. */
    std::optional<juce::NormalisableRange<float>> pitchRange {};
    MusicalScales::Scale pitch = MusicalScales::none;
    bool pitchHasKey = false;

    /** The first value, in the units in force or as a position. Without either it is the value nearest to 0. */
    std::optional<double> initial {}, initialPosition {};

    /** The value a reset returns to, likewise. Without either it is the start of the travel. */
    std::optional<double> reset {}, resetPosition {};

    /** Anything but normal makes a two-state switch. */
    ButtonMode button = ButtonMode::normal;

    juce::String prefix {};
    juce::StringArray valueNames {};
    bool valueNamesAreNumbers = false;
    std::optional<juce::Colour> colour {};
    juce::Path icon {}, onIcon {};

    SaveKind saveKind = SaveKind::state;
    bool meta = false;
};
} // namespace tessarel
