#pragma once

#include "editors/EffectView.h"
#include "editors/FilterGraph.h"

namespace tessarel
{
class DelayProcessor;

/** The delay's view: for each line its filter's graph between two rows of bars, and at the edge the dry and wet levels. */
class DelayUI final : public EffectView
{
public:
    explicit DelayUI (DelayProcessor*);

    void resized() override;

private:
    juce::OwnedArray<FilterGraph> graphs;
};
} // namespace tessarel
