#include "editors/FilterChoices.h"

namespace tessarel
{
juce::String getModelName (FilterTopologyType model)
{
    using enum FilterTopologyType;

    static constexpr std::pair<FilterTopologyType, const char*> names[] {
        { linearSVF, "Clean" },        { saturatedSVF, "Analog" }, { morph, "Morph" },           { metamorph, "Metamorph" },
        { saturatedStageSVF, "Warm" }, { sallenKey, "Harsh" },     { ladder, "Vintage Ladder" }, { modernLadder, "Fat Ladder" },
        { advancedComb, "Metallic" },  { mirrorSVF, "Mirror" },    { multiPeak, "Harmonic" },    { formant, "Formant" }
    };

    const auto found = std::ranges::find (names, model, [] (const auto& entry) { return entry.first; });
    return found != std::end (names) ? found->second : "";
}

std::span<const FilterTypeChoice> getTypeChoices (bool forMorphingModel)
{
    using enum FilterType;

    static constexpr FilterTypeChoice morphing[] { { lowBandHigh, "LP-BP-HP", &IconSet::lowBandHighIcon },
                                                   { lowNotchHigh, "LP-Notch-HP", &IconSet::lowNotchHighIcon },
                                                   { shelfPeakShelf, "LS-Peak-HS", &IconSet::shelfPeakShelfIcon } };

    static constexpr FilterTypeChoice standard[] { { lowPass, "LP", &IconSet::lowPassIcon },    { highPass, "HP", &IconSet::highPassIcon },
                                                   { bandPass, "BP", &IconSet::bandPassIcon },  { notch, "Notch", &IconSet::notchIcon },
                                                   { peak, "Peak", &IconSet::peakIcon },        { lowShelf, "LS", &IconSet::lowShelfIcon },
                                                   { highShelf, "HS", &IconSet::highShelfIcon } };

    if (forMorphingModel)
        return morphing;

    return standard;
}
} // namespace tessarel
