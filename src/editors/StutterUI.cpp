#include "editors/StutterUI.h"

#include "effects/GrainProcessor.h"
#include "effects/StutterProcessor.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
juce::Component* GrainProcessor::createNativeUI()
{
    return new GrainUI (this);
}

juce::AudioProcessorEditor* GrainProcessor::createEditor()
{
    return createSeededEditor (*this, juce::Colours::violet.withBrightness (0.1f)).release();
}

GrainUI::GrainUI (GrainSampler* sampler) : EffectView (*sampler), measureView (sampler)
{
    addAndMakeVisible (measureView);
    addSwitch (gateButton, sampler->isGateEnabled(), [sampler] (bool isOn) { sampler->setGateEnabled (isOn); });
    addSwitch (dynamicsButton, sampler->dynamicsEnabled, [sampler] (bool isOn) { sampler->dynamicsEnabled = isOn; });
    setSize (700, 250);
}

void GrainUI::addSwitch (juce::TextButton& button, bool isOn, std::function<void (bool)> onToggle)
{
    button.setClickingTogglesState (true);
    button.setToggleState (isOn, juce::dontSendNotification);
    button.onClick = [&button, onToggle] { onToggle (button.getToggleState()); };
    addAndMakeVisible (button);
}

void GrainUI::resized()
{
    using enum GrainSampler::Param;
    const auto top = getHeight() / 2 + 4;

    measureView.setBounds (4, 4, getWidth() - 68, getHeight() / 2 - 8);
    gateButton.setBounds (4, top, 100, 25);
    dynamicsButton.setBounds (4, top + 30, 100, 25);
    placeInRow ({ grainLength, grainWindow, grainPitch, grainMove, grainPosition, fadeLength }, { 150, top, 80, 80 });
}

//==============================================================================
juce::Component* StutterProcessor::createNativeUI()
{
    return new StutterUI (this);
}

juce::AudioProcessorEditor* StutterProcessor::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::aquamarine)).release();
}

StutterUI::StutterUI (StutterProcessor* stutter)
    : GrainUI (stutter), thruMeter (&stutter->thruNode, "Thru"), stutterMeter (&stutter->stutterNode, "Stutters")
{
    addAndMakeVisible (thruMeter);
    addAndMakeVisible (stutterMeter);
    resized();
}

void StutterUI::resized()
{
    GrainUI::resized();

    // "Stutters" needs the width of the glitch machine's meters to be read, and a gap from "Thru" so that the two captions do not
    // read as one; the measure view gives up those 18 px.
    constexpr auto stutterWidth = 40, thruWidth = 30, gap = 4, meterGap = 8;
    const auto meterHeight = 3 * getHeight() / 4;
    thruMeter.setBounds (getWidth() - thruWidth, 0, thruWidth, meterHeight);
    stutterMeter.setBounds (thruMeter.getX() - meterGap - stutterWidth, 0, stutterWidth, meterHeight);
    measureView.setSize (stutterMeter.getX() - gap - measureView.getX(), measureView.getHeight());
}
} // namespace tessarel
