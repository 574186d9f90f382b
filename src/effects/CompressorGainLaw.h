#pragma once

namespace tessarel
{
/** Scenes store these numbers. Any other leaves the level alone. */
enum class CompressorMode : int
{
    CompressDown = 0, ///< Lowers what is above the threshold.
    CompressUp = 1,   ///< Raises what is below it.
    ExpandDown = 2,   ///< Lowers what is below it.
    ExpandUp = 3      ///< Raises what is above it.
};

/** The compressor's static curve, with a quadratic knee. */
class CompressorGainLaw
{
public:
    /** The ratio is a slope: the share of the distance from the threshold that becomes gain, so 0.5 is 2:1 and 1 limits. */
    CompressorGainLaw (CompressorMode, float thresholdDb, float ratio, float knee) noexcept;

    /** Whether it is quiet levels that it changes, so that the gain attacks as the level falls. */
    bool actsBelowThreshold() const noexcept { return side < 0; }

    /** Positive attenuates. */
    float getGainChangeDb (float levelDb) const noexcept
    {
        // Both parts are worked out and one is picked, with no branch, so that a loop of this runs several levels at once.
        const auto distanceDb = side * (levelDb - thresholdDb);
        const auto lineDb = slope * distanceDb, kneeDb = kneeCurvature * (distanceDb + halfKneeDb) * (distanceDb + halfKneeDb);
        return distanceDb > kneeEdgeDb ? lineDb : distanceDb > -kneeEdgeDb ? kneeDb : 0.0f;
    }

private:
    float thresholdDb, halfKneeDb, kneeEdgeDb;
    float side, slope, kneeCurvature;
};
} // namespace tessarel
