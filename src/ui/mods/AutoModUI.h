#pragma once

#include "mods/AutoMod.h"
#include "ui/FW_Slider.h"

namespace tessarel
{
/** The base of the editors that AutoMod::getEditor() makes. It keeps its modulator alive. Message thread. */
class AutoModUI : public ColorShiftingComponent
{
public:
    void paint (juce::Graphics&) override { refreshColors(); }

protected:
    explicit AutoModUI (AutoMod* edited) : modulator (edited) {}

    void addKnob (FW_Slider&, MidiParam&, const juce::String& tooltip = {});

    /** Gives the graph the upper part, and returns the row that is left for knobs. */
    juce::Rectangle<float> placeGraph (juce::Component& graph, int left, int right);

    /** Cuts off the fractions. */
    static void place (juce::Component&, juce::Rectangle<float>);

    const AutoMod::Ptr modulator;
};

/** The editor of an empty slot: a button for each kind that it can become. */
class BlankModUI final : public AutoModUI
{
public:
    explicit BlankModUI (AutoMod*);

    void resized() override;

private:
    class ModTypeSelector;

    void choose (AutoMod::MOD_TYPE);

    juce::OwnedArray<juce::TextButton> buttons;
};
} // namespace tessarel
