#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/SmallContainer.h"

namespace tessarel
{
class FFTProcessor;

/** The choices of a spectrum view, and the panel that offers them. The length goes straight to the analyser; what the other two mean
    is the owner's business. Message thread.
*/
class SpectrumOptions final : public ColorShiftingComponent
{
public:
    enum Display
    {
        outputOnly,
        inputAndOutput,
        difference
    };

    enum Color
    {
        spectrum,
        mono,
        highlight
    };

    explicit SpectrumOptions (FFTProcessor*);

    /** Shows the three choices on the buttons. Call it after writing them. */
    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;

    int display = outputOnly;
    int color = spectrum;
    int length = 0; ///< Short, medium or long.

    std::function<void (int display, int color)> onOptionChange;

private:
    struct Row
    {
        const char* caption;
        int& choice;
        juce::OwnedArray<juce::Button> buttons {};
    };

    void addButton (Row&, std::unique_ptr<juce::Button>);
    void choose (Row&, int index);

    FFTProcessor* const processor;
    Row displayRow { "type", display }, colorRow { "color", color }, lengthRow { "length", length };
    const std::array<Row*, 3> rows { &displayRow, &colorRow, &lengthRow };
    PanelHover hover { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumOptions)
};
} // namespace tessarel
