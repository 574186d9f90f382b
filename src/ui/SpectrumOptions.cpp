#include "ui/SpectrumOptions.h"

#include "dsp/FFTProcessor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr std::array windowLengthsMs { 50.0f, 100.0f, 250.0f };
constexpr int titleHeight = 20, gap = 4;

std::unique_ptr<juce::Button> makeColorButton (const juce::String& name, const juce::FillType& fill)
{
    juce::DrawablePath glyph;
    glyph.setPath (juce::Drawable::parseSVGPath ("M0 10 L1 8 L3 0 L5 8 H6 L7 3 L8 8 H12 L13 10"));
    glyph.setFill (fill);

    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    button->setImages (&glyph);
    return button;
}
} // namespace

SpectrumOptions::SpectrumOptions (FFTProcessor* analyser) : processor (analyser)
{
    for (const auto* name : { "Out", "In/Out", "Diff" })
        addButton (displayRow, std::make_unique<juce::TextButton> (name));

    auto rainbow = juce::ColourGradient::horizontal (juce::Colours::red, 0.0f, juce::Colours::red, 10.0f);

    for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
        rainbow.addColour (stop, juce::Colours::red.withRotatedHue (stop));

    const auto text = StyleSheet::getDefault().palette.text;
    auto spot = juce::ColourGradient::horizontal (text, 0.0f, text, 10.0f);
    spot.addColour (0.5, juce::Colours::orange);

    addButton (colorRow, makeColorButton ("Spectrum", rainbow));
    addButton (colorRow, makeColorButton ("Mono", text));
    addButton (colorRow, makeColorButton ("Highlight", spot));

    for (const auto* name : { "S", "M", "L" })
        addButton (lengthRow, std::make_unique<juce::TextButton> (name));

    refreshUI();
}

void SpectrumOptions::addButton (Row& row, std::unique_ptr<juce::Button> button)
{
    button->onClick = [this, &row, index = row.buttons.size()] { choose (row, index); };
    addAndMakeVisible (row.buttons.add (std::move (button)));
}

void SpectrumOptions::choose (Row& row, int index)
{
    row.choice = index;
    refreshUI();

    if (&row != &lengthRow)
        juce::NullCheckedInvocation::invoke (onOptionChange, display, color);
    else if (processor != nullptr)
        processor->setResMs (windowLengthsMs[(size_t) index]);
}

void SpectrumOptions::refreshUI()
{
    for (auto* row : rows)
        for (int i = 0; i < row->buttons.size(); ++i)
            row->buttons[i]->setToggleState (i == row->choice, juce::dontSendNotification);
}

void SpectrumOptions::resized()
{
    const auto columnWidth = (float) (getWidth() - 2 * gap) / 3.0f;
    const auto rowHeight = (getHeight() - 4 * gap - titleHeight) / 6;
    auto y = titleHeight + rowHeight; // Each row has the height of another above it, for its caption.

    for (auto* row : rows)
    {
        for (int i = 0; i < row->buttons.size(); ++i)
            row->buttons[i]->setBounds (gap + (int) (columnWidth * (float) i), y, (int) columnWidth, rowHeight);

        y += 2 * rowHeight + gap;
    }
}

void SpectrumOptions::paint (juce::Graphics& g)
{
    refreshColors();

    paintAsSmallContainer (g, *this, hover.isLitForPaint());

    const auto area = getLocalBounds().toFloat();
    const auto text = findColour (StyleSheet::textColourId);

    g.setColour (text);
    g.setFont (uiFont (15.0f).italicised());
    g.drawText ("Spectrum", area.withHeight (titleHeight), juce::Justification::centred);

    g.setColour (text.withAlpha (0.7f));
    g.setFont (uiFont (13.0f).italicised());

    for (const auto* row : rows)
        g.drawText (row->caption, 0, row->buttons[0]->getY() - 15, getWidth(), 15, juce::Justification::centred);
}
} // namespace tessarel
