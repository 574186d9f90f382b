#pragma once

#include <juce_core/juce_core.h>

/*  The frequency axis of every spectrum and frequency knob: 20 Hz to 20 kHz in mels, skewed to put 800 Hz in the middle. */

namespace tessarel
{
inline constexpr double minMel = 31.748414402145066; // 20 Hz
inline constexpr double midMel = 858.9274034124963;  // 800 Hz
inline constexpr double maxMel = 3816.913632623705;  // 20000 Hz
inline constexpr float melSkew = 0.455770879983902f;

double hzToMel (double hz);
double melToHz (double mel);

/** Proportion to Hz and back. They have the form of a range's conversions, and ignore its ends. */
float convertSpectrumFullRange_Mel (float start, float end, float proportion);
float convertSpectrumNormalized_Mel (float start, float end, float hz);

extern const juce::NormalisableRange<float> AudioSpectrumMel;
} // namespace tessarel
