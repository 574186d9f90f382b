#pragma once

#include "editors/EffectView.h"
#include "editors/FilterGraph.h"

namespace tessarel
{
class FlowFilterProcessor;

/** The filter's view: four knobs, the response graph and a mix bar. Its compact form is the graph. */
class FlowFilterUI final : public EffectView
{
public:
    explicit FlowFilterUI (FlowFilterProcessor*);

    void resized() override;

    /** For the window to show in its top bar. */
    juce::TextButton syncButton { "sync" };

private:
    FilterGraph graph;
};
} // namespace tessarel
