#include "support/MelScale.h"

namespace tessarel
{
double hzToMel (double hz)
{
    return 2595 * std::log10 (1 + hz / 700);
}

double melToHz (double mel)
{
    return 700 * (std::pow (10.0, mel / 2595) - 1);
}

float convertSpectrumFullRange_Mel (float, float, float proportion)
{
    return (float) melToHz (minMel + std::pow (std::clamp (proportion, 0.0f, 1.0f), 1 / melSkew) * (maxMel - minMel));
}

float convertSpectrumNormalized_Mel (float, float, float hz)
{
    const auto proportion = (float) ((hzToMel (std::max (0.0f, hz)) - minMel) / (maxMel - minMel));
    return std::pow (std::clamp (proportion, 0.0f, 1.0f), melSkew);
}

const juce::NormalisableRange<float> AudioSpectrumMel = []
{
    juce::NormalisableRange<float> range (20, 20000, convertSpectrumFullRange_Mel, convertSpectrumNormalized_Mel);
    range.interval = 0.1f;
    return range;
}();
} // namespace tessarel
