#pragma once

#include "ui/FW_ComboBox.h"

namespace tessarel
{
class EvennaEQAP;

/** Picks a filter EQ's band from a menu of all ten, each in its colour with the icon of its type, and shows the selected band's number.
    A band that is picked but not placed is placed and switched on. The EQ outlives it. Message thread.
*/
class FilterSelectorCombo final : public FW_ComboBox
{
public:
    FilterSelectorCombo (const juce::String& name, EvennaEQAP*);
    ~FilterSelectorCombo() override;

    void paint (juce::Graphics&) override;
    void showPopup() override;

    /** Result 0 picks nothing; result n picks the band n - 1. */
    static void myMenuCallback (int result, FilterSelectorCombo*);

private:
    EvennaEQAP& eq;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterSelectorCombo)
};
} // namespace tessarel
