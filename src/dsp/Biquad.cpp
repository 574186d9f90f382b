#include "dsp/Biquad.h"

namespace tessarel
{
BiquadCoefficients designBiquad (FilterType type, double sampleRate, double frequencyHz, double q, double gain) noexcept
{
    switch (type)
    {
        case FilterType::highPass: return BiquadDesign::makeHighPass (sampleRate, frequencyHz, q);
        case FilterType::bandPass: return BiquadDesign::makeBandPass (sampleRate, frequencyHz, q);
        case FilterType::notch: return BiquadDesign::makeNotch (sampleRate, frequencyHz, q);
        case FilterType::lowShelf: return BiquadDesign::makeLowShelf (sampleRate, frequencyHz, q, gain);
        case FilterType::highShelf: return BiquadDesign::makeHighShelf (sampleRate, frequencyHz, q, gain);
        case FilterType::peak: return BiquadDesign::makePeakFilter (sampleRate, frequencyHz, q, gain);
        case FilterType::lowPass:
        case FilterType::lowBandHigh:
        case FilterType::lowNotchHigh:
        case FilterType::shelfPeakShelf: break;
    }

    return BiquadDesign::makeLowPass (sampleRate, frequencyHz, q);
}
} // namespace tessarel
