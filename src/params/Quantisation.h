#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessarel
{
/** The three scales a value can be on. The numbers here and below are stored in presets. */
enum class QuantizeType
{
    unquantised = 0,
    beat = 1,
    pitch = 2
};

namespace BeatQuantizations
{
enum Beat : int
{
    none = 0,
    dotted = 2,
    straight = 3,
    triplets = 4,
    common = 5, ///< Straight, dotted and triplets together.
    allInts = 6,
    wholeSteps = 9 ///< As allInts, but not on the menu.
};

/** None, for a number that names no division. */
constexpr Beat fromNumber (int number)
{
    return (number >= dotted && number <= allInts) || number == wholeSteps ? (Beat) number : none;
}
} // namespace BeatQuantizations

namespace MusicalScales
{
/** One bit for each pitch class, bit 0 being the root. Any 12-bit mask is a scale. */
enum Scale : int
{
    none = 1,
    major = 2741,
    minor = 1453,
    semis = 4095
};

constexpr Scale fromMask (int mask)
{
    return mask > 0 && mask <= semis ? (Scale) mask : none;
}
} // namespace MusicalScales

/** Snapping to beat divisions and musical scales (any thread), and the menus that choose them. */
struct Q_Functions
{
    static constexpr int pitchMenuBaseId = 40000; ///< Plus a scale's mask.
    static constexpr int beatMenuBaseId = 50000;  ///< Plus a beat division.

    /** The division inside `range` that is nearest by ratio, or `measures` itself when the range holds none. */
    static float nearestDivision (float measures, BeatQuantizations::Beat, juce::Range<float> range) noexcept;

    /** The nearest note of the scale on `key` inside `range`, or `semitones` itself when the range holds none. */
    static float nearestNote (float semitones, MusicalScales::Scale, int key, juce::Range<float> range) noexcept;

    /** The beat divisions or, with `pitch`, the scales, with `current` ticked. */
    static juce::PopupMenu getMenu (int current, bool pitch);
};
} // namespace tessarel
