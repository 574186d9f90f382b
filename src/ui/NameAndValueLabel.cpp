#include "ui/NameAndValueLabel.h"

#include "style/StyleSheet.h"
#include "ui/FW_Slider.h"
#include "ui/ValueText.h"

namespace tessarel
{
namespace
{
constexpr float fontHeight = 12.0f, twoLineFontHeight = 10.0f;
constexpr float minimumFaderScale = 0.6f; // Of a fader caption's width, before it is cut short.
constexpr int showAfterChangeMs = 1000;
} // namespace

NameAndValueLabel::NameAndValueLabel (FW_Slider& owner, const juce::String& name) : juce::Label (name, name), slider (owner)
{
    setJustificationType (juce::Justification::centred);
    setFont (uiFont (fontHeight));
    setColour (backgroundColourId, juce::Colours::transparentBlack);
    setColour (outlineColourId, juce::Colours::transparentBlack);
    setInterceptsMouseClicks (false, true);
    setWantsKeyboardFocus (false);
    setSize (50, 10);
}

void NameAndValueLabel::refreshSliderLink()
{
    if (listenedParam.bindTo (slider.getMidiParam()) && listenedParam != nullptr)
        cachedValue = listenedParam->getValue();
}

void NameAndValueLabel::setName (const juce::String& name)
{
    juce::Label::setName (name);

    if (! isTimerRunning() && ! isBeingEdited())
        setText (name, juce::dontSendNotification);
}

juce::String NameAndValueLabel::getCurrentValueString() const
{
    const auto* param = slider.getMidiParam();
    return param != nullptr ? getValueText (*param) : juce::String();
}

void NameAndValueLabel::showValue (int milliseconds)
{
    // Setting the text would close an open editor.
    if (! isBeingEdited())
        setText (getCurrentValueString(), juce::dontSendNotification);

    startTimer (milliseconds);
}

void NameAndValueLabel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (const auto value = listenedParam->getValue(); std::exchange (cachedValue, value) != value && isOnScreen (*this))
        showValue (showAfterChangeMs);
}

void NameAndValueLabel::timerCallback()
{
    if (isBeingEdited())
        return;

    stopTimer();
    setText (getName(), juce::dontSendNotification);
}

void NameAndValueLabel::editorShown (juce::TextEditor* editor)
{
    editor->setBorder ({});
    editor->setIndents (0, 0);
    editor->setJustification (juce::Justification::centred);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    juce::Label::editorShown (editor);
}

//==============================================================================
void NameAndValueLabel::paint (juce::Graphics& g)
{
    if (isBeingEdited())
        return;

    // A knob that is switched off is drawn at half its opacity, caption and all: the caption dims with it and no further.
    const auto colour = findColour (textColourId);

    if (slider.labelStyle)
        return paint_as_label (g, colour);

    g.setColour (colour);
    g.setFont (uiFont (fontHeight, captionKerning));

    switch (slider.getShape())
    {
        case FW_Slider::Shape::knob:
            g.drawFittedText (getVisibleText (*this), getLocalBounds().reduced (slider.captionMargin, 0),
                              juce::Justification::centredBottom, 1, 0.75f);
            break;

        case FW_Slider::Shape::wide:
            if (getWidth() >= 20 && getHeight() >= 10)
                g.drawFittedText (getVisibleText (*this), getLocalBounds().reduced (3), juce::Justification::centred,
                                  std::max (1, getHeight() / (int) fontHeight), getMinimumHorizontalScale());
            break;

        case FW_Slider::Shape::tall:
            if (slider.isRotaryFamily())
                return paintAlongVerticalBar (g);

            // The slider gives the strip the height of two lines when the caption needs them.
            if (getHeight() >= twoLineHeight)
                return paintInTwoLines (g);

            g.setFont (uiFont (std::min (fontHeight, (float) getHeight()), captionKerning));
            g.drawFittedText (getVisibleText (*this), getLocalBounds(), juce::Justification::centred, 1, minimumFaderScale);
            break;
    }
}

bool NameAndValueLabel::needsTwoLines (const juce::String& caption, int width)
{
    const auto oneLineWidth = juce::GlyphArrangement::getStringWidth (uiFont (fontHeight, captionKerning), caption.trim());
    return caption.trim().containsChar (' ') && oneLineWidth * minimumFaderScale > (float) width;
}

void NameAndValueLabel::paintInTwoLines (juce::Graphics& g)
{
    const auto text = getVisibleText (*this).trim();
    auto box = getLocalBounds();
    const auto lineHeight = (int) twoLineFontHeight;

    g.setFont (uiFont (twoLineFontHeight, captionKerning));

    // A value shown for a moment may have no space to break at.
    if (! text.containsChar (' '))
        return g.drawFittedText (text, box, juce::Justification::centred, 1, minimumFaderScale);

    g.drawFittedText (text.upToLastOccurrenceOf (" ", false, false), box.removeFromTop (lineHeight), juce::Justification::centred, 1,
                      minimumFaderScale);
    g.drawFittedText (text.fromLastOccurrenceOf (" ", false, false), box.removeFromBottom (lineHeight), juce::Justification::centred, 1,
                      minimumFaderScale);
}

void NameAndValueLabel::paintAlongVerticalBar (juce::Graphics& g)
{
    g.addTransform (FW_Slider::upwards (getHeight()));
    g.drawFittedText (getVisibleText (*this), { getHeight(), getWidth() }, juce::Justification::centred, 1);
}

void NameAndValueLabel::paint_as_label (juce::Graphics& g, juce::Colour colour)
{
    if (getText().isEmpty())
        return;

    const auto width = getWidth(), height = getHeight();
    const auto isSideBySide = 2 * width >= 3 * height;
    const auto nameWidth = juce::GlyphArrangement::getStringWidthInt (getFont(), getName());

    const auto nameBox = isSideBySide ? juce::Rectangle (nameWidth, height) : juce::Rectangle (width, height / 2 - 2);
    const auto valueBox = isSideBySide ? juce::Rectangle (nameWidth + 2, 0, std::max (0, width - nameWidth - 4), height)
                                       : juce::Rectangle (0, height / 2 + 2, width, std::max (0, height / 2 - 2));

    // As small as a heading, and a little dimmer than the value it names.
    g.setColour (colour.withMultipliedAlpha (0.85f));
    g.setFont (uiFont (10.0f, captionKerning));
    g.drawText (getName(), nameBox, isSideBySide ? juce::Justification::centredLeft : juce::Justification::centredBottom);

    g.setColour (colour.withMultipliedAlpha (0.1f));
    g.fillRect (valueBox);
    g.setColour (colour);
    g.setFont (uiFont (11.0f));
    g.drawText (getCurrentValueString().upToFirstOccurrenceOf (" ", false, false), valueBox, juce::Justification::centred);
}
} // namespace tessarel
