#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** One line about the selected pack or entry of the preset browser, and for an entry the "Load" button. Message thread. */
class PropertiesBox final : public ColorShiftingComponent
{
public:
    PropertiesBox();

    void setItem (const juce::ValueTree& record);
    juce::String getText() const;

    std::function<void (const juce::ValueTree& entry)> onLoad;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::ValueTree item;
    juce::TextButton loadButton { "Load" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesBox)
};
} // namespace tessarel
