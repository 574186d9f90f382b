#include "params/Quantisation.h"

namespace tessarel
{
namespace
{
struct Choice
{
    int number;
    const char* name;
};

constexpr Choice beatChoices[] { { 0, "none" }, { 2, "dotted" }, { 3, "straight" }, { 4, "triplets" }, { 5, "common" }, { 6, "all ints" } };

constexpr Choice scaleChoices[] { { 1, "none" },        { 4095, "semis" },        { 2741, "major" },      { 1453, "minor" },
                                  { 661, "maj pent" },  { 1193, "min pent" },     { 669, "maj blue" },    { 1257, "min blue" },
                                  { 1459, "spanish" },  { 2483, "gypsy" },        { 1717, "mixolydian" }, { 1709, "dorian" },
                                  { 1451, "phrygian" }, { 2773, "locrian" },      { 1365, "whole tone" }, { 2925, "diminished" },
                                  { 1755, "half Dim" }, { 2733, "Mel Minor Asc" } };

/** Keeps the best of the candidates that lie inside a range. */
struct Nearest
{
    void consider (float candidate, float candidateDistance) noexcept
    {
        if (candidate >= range.getStart() && candidate <= range.getEnd() && candidateDistance < distance)
        {
            value = candidate;
            distance = candidateDistance;
        }
    }

    juce::Range<float> range;
    float value;
    float distance = std::numeric_limits<float>::infinity();
};
} // namespace

float Q_Functions::nearestDivision (float measures, BeatQuantizations::Beat beat, juce::Range<float> range) noexcept
{
    using namespace BeatQuantizations;
    constexpr std::pair<Beat, float> families[] { { straight, 1.0f }, { dotted, 3.0f / 2 }, { triplets, 2.0f / 3 } };

    // The finest divisions are only for a range that asks for them by where it starts.
    const auto shortest = range.getStart() > 0 ? 1.0f / 256 : 1.0f / 64;

    // A range that runs both ways has the same divisions backwards, and a standstill between.
    if (range.getStart() < 0 && range.getEnd() >= 0 && std::abs (measures) < shortest / 2)
        return 0;

    const auto sign = measures < 0 && range.getStart() < 0 ? -1.0f : 1.0f;
    const auto wanted = std::max (sign * measures, 1.0e-6f);
    Nearest nearest { range, measures };

    for (const auto& [family, factor] : families)
        if (beat == family || beat == common)
            for (auto length = factor * shortest; length <= factor * 4; length *= 2)
                nearest.consider (sign * length, std::max (length / wanted, wanted / length));

    return nearest.value;
}

float Q_Functions::nearestNote (float semitones, MusicalScales::Scale scale, int key, juce::Range<float> range) noexcept
{
    Nearest nearest { range, semitones };

    for (int step = -12; step <= 12; ++step)
    {
        const auto note = std::round (semitones) + (float) step;
        const auto degree = juce::negativeAwareModulo ((int) std::fmod (note, 12.0f) - key, 12);

        if ((scale & (1 << degree)) != 0)
            nearest.consider (note, std::abs (note - semitones));
    }

    return nearest.value;
}

juce::PopupMenu Q_Functions::getMenu (int current, bool pitch)
{
    const auto choices = pitch ? std::span<const Choice> (scaleChoices) : std::span<const Choice> (beatChoices);
    const auto baseId = pitch ? pitchMenuBaseId : beatMenuBaseId;

    juce::PopupMenu menu;

    for (const auto& choice : choices)
        menu.addItem (baseId + choice.number, choice.name, true, choice.number == std::max (current, 0));

    return menu;
}
} // namespace tessarel
