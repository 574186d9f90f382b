#pragma once

#include "host/EffectsReferencer.h"
#include "shell/EffectSelector.h"

/*  The panels that a chain can build of itself. The product's editor has strips of its own. Message thread. */

namespace tessarel
{
class EffectsHost::EffectsMixUI final : public ColorShiftingComponent
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::green); }
};

/** Shows one of a chain's controls, chosen by name. */
class ControlsContainer final : public ColorShiftingComponent
{
public:
    explicit ControlsContainer (EffectsHost& host) : chain (&host) {}

    /** Shows nothing when the chain has no such control. */
    void setControlToView (const juce::String& name);
    juce::String getControlName() const { return controlName; }

    void resized() override;

private:
    EffectsReferencer chain;
    juce::String controlName;
    std::unique_ptr<juce::Component> control;
};

/** One slot: a menu of effects, a switch for the effect's window, and its level. */
class EffectRowUI final : public ColorShiftingComponent,
                          private juce::ChangeListener,
                          private juce::Timer
{
public:
    explicit EffectRowUI (PluginReferencer::Ptr);
    ~EffectRowUI() override;

    /** Switches off the view of every row whose slot is giving up this processor. */
    static void clearEffectRowsFor (const juce::AudioPluginInstance*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void showView (bool);

    const PluginReferencer::Ptr slot;
    const AudioNode::MeterReader meterReader { slot->getEffect() };
    EffectSelector effectSelector { slot };
    juce::TextButton viewButton { "view" };
    juce::Rectangle<int> meterArea;
};

} // namespace tessarel
