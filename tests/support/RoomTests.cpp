#include "tests/support/Room.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
/** A 10 px high plate at the top of a view with nothing in it but what it paints, and one text that it paints after it. */
struct Captioned final : juce::Component
{
    Captioned (juce::Rectangle<float> plateArea, juce::Rectangle<float> textArea) : plate (plateArea), box (textArea) { setSize (200, 60); }

    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::grey.darker (0.6f));
        g.fillRoundedRectangle (plate, 4);
        g.setColour (juce::Colours::white);
        g.setFont (juce::FontOptions (10.0f));
        g.drawText ("GRAIN", box, juce::Justification::centred, false);
    }

    const juce::Rectangle<float> plate, box;
};

bool findsACaptionOffItsPlate (juce::Component& view)
{
    return std::ranges::any_of (findCrampedParts (view),
                                [] (const std::string& fault) { return fault.find ("off the plate") != std::string::npos; });
}
} // namespace

TEST (Room, TellsACaptionDrawnOffThePlateItLabels)
{
    const juce::Rectangle<float> plate (20, 10, 160, 10);

    const struct
    {
        const char* what;
        juce::Rectangle<float> plate, text;
        bool isOff;
    } cases[] = {
        { "centred on its plate", plate, plate, false },
        { "straddling the plate's lower edge", plate, plate.translated (0, 5), true },
        { "centred in a box three plates high from the plate's top", plate, plate.withHeight (30), true },
        { "rising out of the plate's upper edge", plate.translated (0, 10), plate.translated (0, 5), true },
        // What a text merely stands beside is no plate of its own.
        { "beside a swatch", { 20, 10, 10, 10 }, { 34, 10, 60, 10 }, false },
        { "on a grid line", plate.withHeight (1), plate.translated (0, -4.5f), false },
        { "far below a plate", plate, plate.translated (0, 30), false },
    };

    for (const auto& [what, plateArea, textArea, isOff] : cases)
    {
        Captioned view (plateArea, textArea);
        EXPECT_EQ (findsACaptionOffItsPlate (view), isOff) << what;
    }
}
} // namespace tessarel::test
