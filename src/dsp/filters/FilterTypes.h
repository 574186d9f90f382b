#pragma once

namespace tessarel
{

/** The filter models. Scenes store these numbers under "topology". */
enum class FilterTopologyType : int
{
    cleanSVF = 0,
    saturatedSVF = 1,
    saturatedStageSVF = 2,
    unifiedSVF = 3,
    oberheim = 4,
    korg35 = 5,
    biquad = 6,
    sallenKey = 7,
    multiPeak = 8,
    combResonator = 9,
    advancedComb = 10,
    ladder = 11,
    modernLadder = 12,
    linearSVF = 13,
    metamorph = 14,
    formant = 15,
    mirrorSVF = 16,
    skewedMirror = 17,
    morph = 18
};

inline constexpr int numFilterTopologies = 19;
inline constexpr auto defaultFilterTopology = FilterTopologyType::linearSVF;

/** The response asked of a model. Scenes store these numbers under "filterType"; any other number acts as a low-pass. */
enum class FilterType : int
{
    lowPass = 1,
    highPass = 2,
    bandPass = 3,
    notch = 4,
    lowShelf = 5,
    highShelf = 6,
    peak = 7,
    lowBandHigh = 9,
    lowNotchHigh = 10,
    shelfPeakShelf = 11
};

/** For these types a model's second parameter is a boost in dB rather than a resonance. */
constexpr bool isBoostType (FilterType type) noexcept
{
    return type == FilterType::lowShelf || type == FilterType::highShelf || type == FilterType::peak || type == FilterType::shelfPeakShelf;
}

} // namespace tessarel
