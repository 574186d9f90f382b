#pragma once

#include "editors/EffectView.h"
#include "ui/FW_Button.h"

namespace tessarel
{
class ZestoraProcessor;

/** Zestora's view: that of its graphic EQ, beside a column of two switches and two knobs. */
class ZestoraProcessorUI final : public EffectView
{
public:
    explicit ZestoraProcessorUI (ZestoraProcessor*);

    void resized() override;

private:
    const std::unique_ptr<juce::Component> eqView;
    FW_Button limitSwitch, filterSwitch;
};
} // namespace tessarel
