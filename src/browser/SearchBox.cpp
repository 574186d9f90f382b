#include "browser/SearchBox.h"

#include "style/StyleSheet.h"
#include "ui/Bevel.h"

namespace tessarel
{
namespace
{
constexpr auto hint = "Search";
}

SearchBox::SearchBox (const juce::String& componentName, const juce::String& placeholderText)
    : Label (componentName, placeholderText), placeholder (placeholderText)
{
    setJustificationType (juce::Justification::centred);
    setEditable (true);
    setBorderSize (juce::BorderSize (4));
    setRepaintsOnMouseActivity (true);
}

juce::String SearchBox::getSearchText() const
{
    return getText().equalsIgnoreCase (placeholder) ? juce::String() : getText().trim();
}

void SearchBox::textWasChanged()
{
    if (getText().isEmpty())
        setText (placeholder, juce::sendNotification);
}

void SearchBox::mouseDown (const juce::MouseEvent& event)
{
    if (getText() == placeholder)
        setText (" ", juce::dontSendNotification);

    if (event.x > getWidth() - getHeight())
        setText ({}, juce::sendNotification);
}

void SearchBox::editorShown (juce::TextEditor* editor)
{
    using Editor = juce::TextEditor;

    if (editor->getText().containsIgnoreCase (hint))
        editor->setText ({}, false);

    for (const auto id : { Editor::backgroundColourId, Editor::outlineColourId, Editor::focusedOutlineColourId })
        editor->setColour (id, juce::Colours::transparentBlack);

    editor->applyColourToAllText (findColour (StyleSheet::textColourId));
    editor->setIndents ((int) getIndent(), std::max (0, (getHeight() - (int) editor->getFont().getHeight()) / 2));
}

//==============================================================================
void SearchBox::paint (juce::Graphics& g)
{
    g.setColour (findColour (StyleSheet::deepBackgroundColourId));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.5f * (float) getHeight());

    g.setColour (findColour (StyleSheet::backgroundColourId).withBrightness (0.8f));
    g.setFont (uiFont (getFont().getHeight()));

    if (! isBeingEdited())
        getText().trim().isEmpty() || getText().containsIgnoreCase (hint) ? paintHint (g) : paintText (g);

    if (getWidth() >= 8 && getHeight() >= 8)
        paintOutline (g);
}

void SearchBox::paintText (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight(), indent = (int) getIndent(), side = std::max (h, 28) - 8;
    g.drawText (getText(), indent, 2, std::max (0, w - indent - side), h - 4, juce::Justification::centredLeft, false);

    g.setColour (juce::Colours::darkred.interpolatedWith (juce::Colours::darkgrey, 0.66f));
    g.setFont (uiFont ((float) h - 4.0f));
    g.drawText ("X", w - side - 4, h / 2 - side / 2, side, side, juce::Justification::centred);
}

void SearchBox::paintHint (juce::Graphics& g)
{
    const auto side = (float) std::max (1, getHeight() - 15);
    auto area = getLocalBounds().toFloat().reduced (getIndent(), 2.0f);
    const auto& magnifier = StyleSheet::getDefault().searchIcon.getPath();

    g.strokePath (magnifier, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved),
                  magnifier.getTransformToScaleToFit (area.removeFromRight (side).withSizeKeepingCentre (side, side), true));
    g.drawText (hint, area, juce::Justification::centredLeft);
}

void SearchBox::paintOutline (juce::Graphics& g)
{
    g.setGradientFill (getFrameGradient (*this));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 0.5f * (float) getHeight(), 1.0f);
}
} // namespace tessarel
