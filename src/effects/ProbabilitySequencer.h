#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace tessarel
{
/** The chance of each sixteenth note of a measure to fire. The editor writes the chances while the audio thread rolls them. */
struct ProbabilitySequencer
{
    static constexpr int numSteps = 16, noStep = -1;

    /** Audio thread. Whether the step fires, in which case it becomes the current one. A step outside the measure never does. */
    bool roll (int step) noexcept;

    void saveScene (juce::ValueTree) const;
    void loadScene (const juce::ValueTree&);

    /** 0 is never and 1 is always. */
    std::array<std::atomic<float>, numSteps> probabilities {};
    std::atomic<int> currentStep { noStep };

    juce::Random random;
};
} // namespace tessarel
