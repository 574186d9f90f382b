#include "shell/AudioSettingsLayout.h"

namespace tessarel
{
namespace
{
constexpr auto maxChannels = 16;
}

void FW_AudioDevSelector::colourChanged()
{
    const auto dress = [this] (juce::Component& part)
    {
        copyAllExplicitColoursTo (part);
        part.setColour (juce::Slider::thumbColourId, juce::Colours::green);
    };

    for (auto* child : getChildren())
    {
        dress (*child);

        for (auto* grandchild : child->getChildren())
            dress (*grandchild);
    }
}

AudioSettingsLayout::AudioSettingsLayout (juce::AudioDeviceManager& devices)
    : selector (devices, 0, maxChannels, 0, maxChannels, true, true, true, false)
{
    selector.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    selector.sendLookAndFeelChange();
    addAndMakeVisible (selector);
    setSize (400, 500);
}
} // namespace tessarel
