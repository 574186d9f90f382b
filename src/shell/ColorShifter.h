#pragma once

#include "style/ColorShiftingComponent.h"

namespace tessarel
{
/** Three sliders for the seed of the palette, which is rebuilt as they move. Message thread. */
class ColorShifter final : public ColorShiftingComponent,
                           private juce::Timer
{
public:
    explicit ColorShifter (juce::Colour seed);
    ~ColorShifter() override;

    std::function<void (juce::Colour)> onSeedChanged;

    /** Called once the mouse has been pressed outside the editor. It may delete the editor. */
    std::function<void()> onFinished;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDrag (const juce::MouseEvent&) override { applySeed(); }

private:
    void timerCallback() override;
    void applySeed();
    void paintFrame (juce::Graphics&);

    juce::Slider hue { "Color" }, saturation { "Saturation" }, brightness { "Brightness" };
    const std::array<juce::Slider*, 3> sliders { &hue, &saturation, &brightness };

    struct PressesElsewhere final : juce::MouseListener
    {
        explicit PressesElsewhere (ColorShifter& owner) : editor (owner) {}
        void mouseDown (const juce::MouseEvent&) override;

        ColorShifter& editor;
        bool seen = false;
    } pressesElsewhere { *this };
};
} // namespace tessarel
