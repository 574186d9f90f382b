#pragma once

#include "editors/EffectView.h"
#include "editors/MeasureViewer.h"
#include "ui/LevelIndicators.h"

namespace tessarel
{
class StutterProcessor;

/** The grain effect's view: the measure to play on, above two switches and six knobs. */
class GrainUI : public EffectView
{
public:
    explicit GrainUI (GrainSampler*);

    void resized() override;

protected:
    MeasureViewer measureView;

private:
    void addSwitch (juce::TextButton&, bool isOn, std::function<void (bool)> onToggle);

    juce::TextButton gateButton { "Gate" }, dynamicsButton { "Dynamics" };
};

/** The stutter's view: the same, with a meter and a fader for the stutters and for the input. */
class StutterUI final : public GrainUI
{
public:
    explicit StutterUI (StutterProcessor*);

    void resized() override;

private:
    AudioLevelIndicator thruMeter, stutterMeter;
};
} // namespace tessarel
