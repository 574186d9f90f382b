#pragma once

#include "editors/EffectView.h"
#include "editors/OscScope.h"

namespace tessarel
{
class OverdriveProcessor;

/** The overdrive's view, in the order of the signal: a scope over the shaping knobs, the EQ, and the compressor's curve. */
class OverdriveUI final : public EffectView
{
public:
    explicit OverdriveUI (OverdriveProcessor*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    OscScope scope;
    const std::unique_ptr<juce::Component> curve, eqView;
};
} // namespace tessarel
