#include "effects/ProbabilitySequencer.h"

#include "support/StoredNumber.h"

namespace tessarel
{
namespace
{
juce::Identifier keyFor (size_t step)
{
    return "prob" + juce::String (step);
}
} // namespace

bool ProbabilitySequencer::roll (int step) noexcept
{
    const auto fires = juce::isPositiveAndBelow (step, numSteps) && probabilities[size_t (step)] > random.nextFloat();

    if (fires)
        currentStep = step;

    return fires;
}

void ProbabilitySequencer::saveScene (juce::ValueTree node) const
{
    for (size_t step = 0; step < probabilities.size(); ++step)
        node.setProperty (keyFor (step), double (probabilities[step]), nullptr);
}

void ProbabilitySequencer::loadScene (const juce::ValueTree& node)
{
    for (size_t step = 0; step < probabilities.size(); ++step)
        probabilities[step] = readStoredNumber (node, keyFor (step), 0, 1, 0);
}
} // namespace tessarel
