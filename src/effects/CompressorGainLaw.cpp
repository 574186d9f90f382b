#include "effects/CompressorGainLaw.h"

#include <algorithm>

namespace tessarel
{
CompressorGainLaw::CompressorGainLaw (CompressorMode mode, float threshold, float ratio, float knee) noexcept
    : thresholdDb (threshold), halfKneeDb (24 * knee)
{
    using enum CompressorMode;

    // The outermost tenth of a dB of the knee already follows the straight lines.
    kneeEdgeDb = std::max (halfKneeDb - 0.1f, 0.0f);

    side = mode == CompressUp || mode == ExpandDown ? -1.0f : 1.0f;
    slope = mode == CompressDown || mode == ExpandDown ? ratio : mode == CompressUp || mode == ExpandUp ? -ratio : 0;
    kneeCurvature = kneeEdgeDb > 0 ? slope / (4 * halfKneeDb) : 0;
}
} // namespace tessarel
