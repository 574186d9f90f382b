#include "effects/EvennaEQAP.h"
#include "support/MelScale.h"

// The response curves that the EQ's editor draws.

namespace tessarel
{
namespace
{
/** Between neighbouring points that differ by more than this, a narrow peak or notch may hide. */
constexpr float steepStepDb = 3;
constexpr int numProbesPerSteepStep = 10;

float toDb (double magnitude)
{
    return float (juce::Decibels::gainToDecibels (magnitude));
}

float getPointFrequency (int point, int numPoints)
{
    return AudioSpectrumMel.convertFrom0to1 (float (point + 1) / float (numPoints));
}

CreativeFilter::ResponsePeak probeStep (const CreativeFilter& filter, int point, float sampleRate)
{
    const auto fromHz = getPointFrequency (point - 1, filter.response.size()), toHz = getPointFrequency (point, filter.response.size());
    CreativeFilter::ResponsePeak peak { point, 1, 0, fromHz, fromHz };

    for (int probe = 0; probe < numProbesPerSteepStep; ++probe)
    {
        const auto frequencyHz = std::lerp (fromHz, toHz, float (probe) / numProbesPerSteepStep);
        const auto magnitude = filter.getMagnitudeForFrequency (frequencyHz, sampleRate);

        if (magnitude < peak.minMagnitude)
            std::tie (peak.minMagnitude, peak.minFrequency) = std::pair { magnitude, frequencyHz };

        if (magnitude > peak.maxMagnitude)
            std::tie (peak.maxMagnitude, peak.maxFrequency) = std::pair { magnitude, frequencyHz };
    }

    return peak;
}

juce::Path makeBandPath (const CreativeFilter& filter)
{
    const auto filterType = filter.getFilterType();
    const auto baseDb = isBoostType (filterType) && filterType != FilterType::shelfPeakShelf ? -24.0f : 0.0f;
    const auto numPoints = filter.response.size();
    const auto* peak = filter.responsePeaks.begin();

    juce::Path path;
    path.startNewSubPath (0, baseDb);

    for (int point = 0; point < numPoints; ++point)
    {
        path.lineTo (float (point), toDb (filter.response[point]));

        if (peak != filter.responsePeaks.end() && peak->index == point)
        {
            path.lineTo (float (numPoints) * AudioSpectrumMel.convertTo0to1 (peak->minFrequency), toDb (peak->minMagnitude));
            path.lineTo (float (numPoints) * AudioSpectrumMel.convertTo0to1 (peak->maxFrequency), toDb (peak->maxMagnitude));
            ++peak;
        }
    }

    path.lineTo (float (numPoints - 1), baseDb);
    return path;
}
} // namespace

void EvennaEQAP::refreshResponseCurves (int numPointsWanted)
{
    const auto numPoints = std::clamp (numPointsWanted, 250, 1000);
    auto hasChanged = std::exchange (numDrawnPoints, numPoints) != numPoints;

    for (int band = 0; band < numBands; ++band)
    {
        const auto routing = getRouting (bands[size_t (band)]);
        hasChanged |= std::exchange (drawnRoutings[size_t (band)], routing) != routing;

        if (routing.isActive)
            hasChanged |= refreshBandResponse (band, numPoints);
    }

    if (hasChanged)
        rebuildPaths (numPoints);
}

/** Returns whether there was anything to do. */
bool EvennaEQAP::refreshBandResponse (int band, int numPoints)
{
    auto& filter = bands[size_t (band)];
    const auto sampleRate = float (getProcessingRate() > 0 ? getProcessingRate() : 44100);

    // So that the curve follows the controls even while no audio runs.
    getControls (band).pushValues();

    if (! filter.responseDirty.exchange (false) && filter.response.size() == numPoints)
        return false;

    filter.response.resize (numPoints);
    filter.responsePeaks.clearQuick();

    for (int point = 0; point < numPoints; ++point)
    {
        filter.response.set (point, filter.getMagnitudeForFrequency (getPointFrequency (point, numPoints), sampleRate));

        if (point > 0 && std::abs (toDb (filter.response[point]) - toDb (filter.response[point - 1])) > steepStepDb)
            filter.responsePeaks.add (probeStep (filter, point, sampleRate));
    }

    return true;
}

void EvennaEQAP::rebuildPaths (int numPoints)
{
    std::vector combinedResponse (size_t (numPoints), 1.0);

    for (size_t band = 0; band < bands.size(); ++band)
    {
        auto& filter = bands[band];
        const auto routing = drawnRoutings[band];
        filter.responsePath = routing.isActive ? makeBandPath (filter) : juce::Path();

        if (routing.isActive && routing.filtersBothChannels)
            std::ranges::transform (combinedResponse, filter.response, combinedResponse.begin(), std::multiplies {});
    }

    combinedResponsePath.clear();
    combinedResponsePath.startNewSubPath (0, toDb (combinedResponse.front()));

    for (size_t point = 1; point < combinedResponse.size(); ++point)
        combinedResponsePath.lineTo (float (point), toDb (combinedResponse[point]));
}

juce::Path EvennaEQAP::getFreqResponse (int band) const
{
    return band < 0 ? combinedResponsePath : bands.at (size_t (band)).responsePath;
}
} // namespace tessarel
