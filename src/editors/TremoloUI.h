#pragma once

#include "editors/EffectView.h"

namespace tessarel
{
class TremoloProcessor;

/** The tremolo's view: its LFO as a pad for rate and depth, among four bars. */
class TremoloUI final : public EffectView
{
public:
    explicit TremoloUI (TremoloProcessor*);

    void resized() override;

private:
    const std::unique_ptr<juce::Component> graph;
};
} // namespace tessarel
