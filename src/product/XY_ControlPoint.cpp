#include "product/XY_ControlPoint.h"

#include "host/EffectsHost.h"
#include "style/StyleSheet.h"
#include "ui/ValueText.h"

namespace tessarel
{
namespace
{
constexpr auto heightWhenOn = 120, heightWhenOff = 60;

juce::DrawablePath drawIcon (const juce::Path& path, juce::Colour stroke, juce::Colour fill = {}, float thickness = 2)
{
    juce::DrawablePath icon;
    icon.setPath (path);
    icon.setFill (fill);
    icon.setStrokeFill (stroke);
    icon.setStrokeThickness (thickness);
    return icon;
}

void setIcons (juce::DrawableButton& button, const juce::DrawablePath& off, const juce::DrawablePath& on)
{
    button.setImages (&off, nullptr, nullptr, nullptr, &on);
}

void setModeIcons (juce::DrawableButton& button)
{
    auto projected = juce::Drawable::parseSVGPath ("M0 0V20H20M4 0V16");
    projected.addArrow ({ 8, 8, 20, 8 }, 1, 4, 3);

    auto radial = juce::Drawable::parseSVGPath ("M0 0V20H20M4 4V16H16");
    radial.addArrow ({ 5, 15, 15, 5 }, 1, 2, 2);

    setIcons (button, drawIcon (projected, juce::Colours::lightblue), drawIcon (radial, juce::Colours::lightcyan));
}

void setInvertIcons (juce::DrawableButton& button)
{
    juce::Path inverted;
    inverted.addArrow ({ 0, 0, 0, 10 }, 2, 4, 3);
    inverted.addArrow ({ 10, 10, 10, 0 }, 2, 4, 3);

    auto plain = inverted;
    plain.applyTransform (juce::AffineTransform::verticalFlip (10));

    setIcons (button, drawIcon (plain, juce::Colours::white, juce::Colours::darkgrey, 1),
              drawIcon (inverted, juce::Colours::darkgrey, juce::Colours::white, 1));
}

/** Leaves a list alone when it already reads so, since it may be open. */
void setItems (juce::ComboBox& list, const juce::StringArray& items, int selectedIndex)
{
    for (int i = 0; i < items.size(); ++i)
    {
        if (i == list.getNumItems())
            list.addItem (items[i], i + 1);
        else if (list.getItemText (i) != items[i])
            list.changeItemText (i + 1, items[i]);
    }

    list.setSelectedItemIndex (selectedIndex, juce::dontSendNotification);
}

juce::StringArray namesOfParams (const PluginEffect* slot)
{
    juce::StringArray names;

    if (slot == nullptr || ! slot->isLoaded())
        return names;

    for (const auto* param : slot->getParams())
    {
        const auto name = param->getDisplayName();

        if (name.isEmpty() || name == "none" || name.startsWith ("Parameter"))
            break;

        names.add (name);
    }

    return names;
}
} // namespace

XY_ControlPoint::XY_ControlPoint (TessarelProcessor& edited, int pointIndex) : processor (edited), index (pointIndex)
{
    addAndMakeVisible (controlKnob);

    for (auto* list : { &plugList, &paramList })
    {
        list->onChange = [this] { setLinkages(); };
        list->setAlpha (0.75f);
        addAndMakeVisible (list);
    }

    addSwitch (enableButton, &ControlPoint::enabled);
    addSwitch (modeButton, &ControlPoint::radial);
    addSwitch (invertButton, &ControlPoint::invert);
    enableButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    setModeIcons (modeButton);
    setInvertIcons (invertButton);

    colourButton.setToggleState (true, juce::dontSendNotification);
    colourButton.setEdgeIndent (5);
    colourButton.onClick = [this] { myColorChanger->showFor (control, colourButton.getScreenBounds().getBottomLeft().translated (0, 2)); };
    addAndMakeVisible (colourButton);

    rangeSlider.setRange (0, 1);
    // Only the user narrows the range: a refresh moves the slider too.
    rangeSlider.onValueChange = [this]
    {
        if (isMouseButtonDown (true))
            applyRange();
    };
    addAndMakeVisible (rangeSlider);

    for (auto* source : getSources())
        source->addChangeListener (this);

    refreshUI();
}

XY_ControlPoint::~XY_ControlPoint()
{
    for (auto* source : getSources())
        source->removeChangeListener (this);
}

std::array<juce::ChangeBroadcaster*, 4> XY_ControlPoint::getSources() const
{
    return { &processor, processor.getEffectsHost(), &cpChange.get(), &myColorChanger.get() };
}

void XY_ControlPoint::addSwitch (juce::DrawableButton& button, bool ControlPoint::*flag)
{
    button.setColour (StyleSheet::outlineColourId, juce::Colours::white);
    button.onClick = [this, flag]
    {
        processor.editControlPoint (index, [=] (auto& point) { point.*flag = ! (point.*flag); });
        refreshUI();
    };

    addAndMakeVisible (button);
}

void XY_ControlPoint::setLinkages()
{
    const auto controlIndex = TessarelProcessor::firstControl + index;
    const auto chosenParam = paramList.getSelectedItemIndex();

    // With no parameter chosen, the Control must still let go of the previous slot.
    processor.linkControlToPlug (controlIndex, plugList.getSelectedItemIndex());
    processor.chooseParamForControl (controlIndex, chosenParam >= 0 ? chosenParam : processor.getParamLinkForControl (controlIndex));
    refreshUI();
}

void XY_ControlPoint::applyRange()
{
    const auto low = std::min (0.99f, (float) rangeSlider.getMinValue());
    const auto high = std::max ({ 0.1f, (float) rangeSlider.getMaxValue(), low + 0.01f });

    if (const auto start = control.convertFrom0to1 (low), end = control.convertFrom0to1 (high); end > start)
        control.setRange (start, end);

    repaint();
}

//==============================================================================
void XY_ControlPoint::refreshUI()
{
    // Midway through a load the points and the chain disagree. Its end sends a change message.
    if (processor.isLoading())
        return;

    const auto point = processor.getControlPoint (index);
    enableButton.setToggleState (point.enabled, juce::dontSendNotification);
    modeButton.setToggleState (point.radial, juce::dontSendNotification);
    invertButton.setToggleState (point.invert, juce::dontSendNotification);

    refreshLists (point);
    refreshColours();
    refreshRange();

    // The knob is named after the slot parameter that the Control moves.
    if (controlKnob.getName() != control.getDisplayName())
        controlKnob.setName (control.getDisplayName());

    controlKnob.refreshLabel();

    for (auto* detail : std::initializer_list<juce::Component*> { &controlKnob, &rangeSlider, &modeButton, &invertButton, &colourButton })
        detail->setVisible (point.enabled);

    setSize (getWidth(), point.enabled ? heightWhenOn : heightWhenOff);
    repaint();
}

void XY_ControlPoint::refreshLists (const ControlPoint& point)
{
    const auto& chain = *processor.getEffectsHost();
    juce::StringArray slotNames;
    chain.forEachEffect ([&] (const auto& slot) { slotNames.add (slot.getName()); });
    setItems (plugList, slotNames, point.plugIndex);

    const auto paramNames = namesOfParams (chain.getEffect (point.plugIndex));

    if (paramList.getNumItems() > paramNames.size())
        paramList.clear (juce::dontSendNotification);

    setItems (paramList, paramNames, point.paramIndex);
    plugList.setEnabled (point.enabled);
    paramList.setEnabled (point.enabled);
}

void XY_ControlPoint::refreshColours()
{
    const auto colour = control.getParam()->getColor();

    if (std::exchange (pointColour, colour) == colour)
        return;

    setColour (StyleSheet::textColourId, colour.withLightness (1));
    setColour (StyleSheet::outlineColourId, colour.withBrightness (0.6f));
    setColour (StyleSheet::panelColourId, colour.withLightness (0.2f));
    setColour (StyleSheet::backgroundColourId, colour);
    copyAllExplicitColoursTo (controlKnob);

    juce::Path square;
    square.addRectangle (0, 0, 20, 20);
    setIcons (colourButton, drawIcon (square, colour, colour), drawIcon (square, colour, colour));

    const auto& power = StyleSheet::getDefault().powerIcon.getPath();
    setIcons (enableButton, drawIcon (power, juce::Colours::grey), drawIcon (power, colour.withLightness (0.75f)));
}

void XY_ControlPoint::refreshRange()
{
    const auto range = control.getCurrentRange();
    rangeSlider.setMinAndMaxValues (control.convertTo0to1 (range.getStart()), control.convertTo0to1 (range.getEnd()),
                                    juce::dontSendNotification);
}

//==============================================================================
void XY_ControlPoint::resized()
{
    const auto half = (getWidth() - 12) / 2;
    enableButton.setBounds (4, 4, 20, 20);
    plugList.setBounds (28, 4, half - 20, 20);
    paramList.setBounds (plugList.getRight() + 4, 4, half - 12, 20);

    constexpr auto knobSide = heightWhenOn - 32, buttonSide = 25;
    controlKnob.setBounds (4, 24, knobSide, knobSide);
    rangeSlider.setBounds (controlKnob.getRight() + 8, heightWhenOn - 29, 120, 15);

    for (auto x = rangeSlider.getX() + 33; auto* button : { &modeButton, &invertButton, &colourButton })
        button->setBounds (std::exchange (x, x + buttonSide), 32, buttonSide, buttonSide);
}

juce::String XY_ControlPoint::describeRange (const MidiParam& param, juce::Range<float> range)
{
    // One decimal would write a range of note lengths, all below a measure, as "0.0 - 0.0": it is written as the knob writes them.
    if (param.getUnits() == "meas")
        return getValueText (param, range.getStart()).trimEnd() + "  -  " + getValueText (param, range.getEnd()).trimEnd();

    const auto units = param.getUnits();
    const auto describe = [] (float value, const char* afterThousands, const char* afterOthers)
    {
        const auto size = std::abs (value);
        const auto digits = size > 1000 ? juce::String (size / 1000, 1) + afterThousands
                                        : (size < 1 ? juce::String (size, 1) : juce::String ((int) size)) + afterOthers;
        return (value < 0 ? "-" : "") + digits;
    };

    return describe (range.getStart(), " k ", "") + "  -  " + describe (range.getEnd(), " k", " ") + units;
}

void XY_ControlPoint::paint (juce::Graphics& g)
{
    refreshColors();
    const auto isSelected = editMode && editingCPIndex == index;
    const auto isOn = enableButton.getToggleState();

    const auto colour = pointColour.withMultipliedSaturation (isSelected || isOn ? 1.0f : 0.3f)
                            .withMultipliedBrightness (isSelected ? 1.25f
                                                       : isOn     ? 0.45f
                                                                  : 0.25f)
                            .withMultipliedBrightness (hover.isLitForPaint() ? 1.2f : 1.0f);
    g.setColour (colour.withAlpha (0.66f));
    g.fillRect (getLocalBounds().reduced (1));

    if (isSelected)
    {
        g.setColour (colour.withAlpha (0.5f).withBrightness (0.9f).withMultipliedSaturation (0.66f));
        g.drawRect (getLocalBounds(), 2);
    }

    if (isOn)
    {
        g.setColour (findColour (StyleSheet::textColourId));
        g.setFont (uiFont (12).italicised());
        g.drawText (describeRange (control, control.getCurrentRange()), rangeSlider.getBounds().translated (0, -14).withHeight (14),
                    juce::Justification::centred);
    }
}
} // namespace tessarel
