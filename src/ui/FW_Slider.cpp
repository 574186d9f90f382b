#include "ui/FW_Slider.h"

#include "core/MySharedData.h"
#include "params/ObjectWithParamArray.h"
#include "style/StyleSheet.h"
#include "ui/ParamMenu.h"

namespace tessarel
{
namespace
{
constexpr float pixelsForFullTravel = 300.0f;
constexpr float fineSpeed = 0.1f;
constexpr int labelStripHeight = 12, faderLabelHeight = 15, minHeightForLabelStrip = 35;
} // namespace

FW_Slider::FW_Slider (MidiParam* initial) : clock (*this, 30.0, [this] { return onFrame(); })
{
    clock.restWhileNothingMoves();
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (true);

    label.addListener (this);
    addAndMakeVisible (label);
    setMidiParam (initial, true);
}

FW_Slider::~FW_Slider()
{
    label.removeListener (this);
}

void FW_Slider::setMidiParam (MidiParam* next, bool refreshName)
{
    if (param.bindTo (next))
        endDrag();

    if (next == nullptr)
        setName ("-");
    else if (refreshName)
        setName (next->getDisplayName());

    refreshUI();
}

void FW_Slider::referTo (ParameterValueObject* holder)
{
    if (holder == nullptr)
        setName ({});
    else if (param != nullptr)
        param->setParam (holder);

    refreshUI();
}

void FW_Slider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUI();
}

void FW_Slider::refreshUI()
{
    if (param != nullptr && linkTarget != nullptr)
        setName (param->getDisplayName());

    refreshLabel();
    repaint();
}

void FW_Slider::refreshLabel()
{
    label.setName (getName().isEmpty() && param != nullptr ? param->getDisplayName() : getName());
    label.refreshSliderLink();
    followParamState();
    layOutLabel(); // A fader's caption may take two lines.
}

void FW_Slider::hideLabels()
{
    showLabel = false;
    followParamState();
}

void FW_Slider::setEnabledByView (bool shouldBeEnabled)
{
    enabledByView = shouldBeEnabled;
    followParamState();
}

void FW_Slider::followParamState()
{
    if (param != nullptr)
        setEnabled (param->isEnabled() && enabledByView);

    label.setVisible (showLabel && (labelStyle || ! isButtonMode() || isSwitchAmongKnobs()));
}

bool FW_Slider::isSwitchAmongKnobs() const
{
    return forceRotary && isButtonMode() && ! labelStyle;
}

bool FW_Slider::onFrame()
{
    // Modulation and automation send no change messages, and the cap's lighting depends on where it is on the screen.
    figures.begin().add (getScreenPosition());

    if (param != nullptr)
        figures.add (param->isEnabled())
            .add (param->getValue())
            .add (param->getVisualModValue())
            .add (param->getModulationColour())
            .add (param->isRecording());

    if (! figures.changed())
        return false;

    repaint();
    return true;
}

//==============================================================================
void FW_Slider::setValue (const juce::var& value, juce::NotificationType notification)
{
    if (param == nullptr)
        return;

    const auto range = param->getMaxRange();
    param->updateValue (((float) value - range.getStart()) / range.getLength(), notification != juce::dontSendNotification);
}

double FW_Slider::snapValue (double position, juce::Slider::DragMode)
{
    if (param == nullptr)
        return 0.0;

    param->updateValue ((float) position);
    return param->getParamValue();
}

double FW_Slider::valueToProportionOfLength (double value) const
{
    return param != nullptr ? param->convertTo0to1 ((float) value) : 0.0;
}

double FW_Slider::proportionOfLengthToValue (double position) const
{
    return param != nullptr ? param->convertFrom0to1 ((float) position) : 0.0;
}

void FW_Slider::setSkewFactor (double skew)
{
    if (param != nullptr)
        param->setSkewFactor (skew);
}

void FW_Slider::toggleInverted()
{
    midiParamMenuCallback (ParamMenuIds::invert, param, this);
    repaint();
}

juce::String FW_Slider::getCustomPrefix() const
{
    return param != nullptr ? param->getCustomPrefix() : juce::String();
}

juce::String FW_Slider::getUnits() const
{
    return param != nullptr ? param->getUnits() : juce::String();
}

bool FW_Slider::isButtonMode() const
{
    return param != nullptr && param->getCurrentRange() == juce::Range (0.0f, 1.0f) && param->getParam()->isInteger();
}

FW_Slider::Shape FW_Slider::getShape() const noexcept
{
    if (forceRotary)
        return Shape::knob;

    return getWidth() >= 2 * getHeight() ? Shape::wide : getHeight() > 2 * getWidth() ? Shape::tall : Shape::knob;
}

//==============================================================================
void FW_Slider::resized()
{
    layOutLabel();
}

void FW_Slider::layOutLabel()
{
    const auto bounds = getLocalBounds();
    const auto hasStrip = ! labelStyle && getShape() == Shape::knob && (forceRotary || getHeight() >= minHeightForLabelStrip);

    // A knob given no room shows nothing, whatever its shape: its label keeps within it.
    if (bounds.isEmpty())
        label.setBounds (bounds);
    else if (! isRotaryFamily())
        label.setBounds (bounds.withHeight (
            NameAndValueLabel::needsTwoLines (label.getName(), getWidth()) ? NameAndValueLabel::twoLineHeight : faderLabelHeight));
    else if (hasStrip)
        label.setBounds (0, std::min (getWidth(), getHeight() - labelStripHeight), getWidth(), labelStripHeight);
    else
        label.setBounds (bounds);
}

void FW_Slider::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

void FW_Slider::colourChanged()
{
    copyAllExplicitColoursTo (label);
}

//==============================================================================
bool FW_Slider::isOperable() const
{
    return param != nullptr && param->isEnabled() && isEnabled();
}

void FW_Slider::mouseEnter (const juce::MouseEvent&)
{
    if (param != nullptr)
        label.showValue();
}

void FW_Slider::mouseDown (const juce::MouseEvent& event)
{
    pressWasEdit = false;

    if (! isOperable())
        return;

    sharedData->lastTouchedParam = param.get();

    if (sharedData->linkMode)
        return;

    if (event.mods.isCtrlDown() || event.mods.isCommandDown())
    {
        showModLinksBelow (*this, *param);
    }
    else if (event.mods.isAltDown())
    {
        const ParamGesture reset (*param);
        param->setParamValue (param->getUnskewedValue());
    }
    else if (event.mods.isRightButtonDown())
    {
        showParamMenu();
    }
    else if (param->isMidiLearnEnabled())
    {
        param->mapNextMidi (this);
    }
    else if (isButtonMode())
    {
        pressWasEdit = true;
        param->updateValue (param->getValue() > 0.0f ? 0.0f : 1.0f);
    }
    else
    {
        pressWasEdit = true;
        drag.emplace (*param);
        valueAtMouseDown = param->getValue();
        applyPointer (event);
    }
}

void FW_Slider::mouseDrag (const juce::MouseEvent& event)
{
    if (drag.has_value() && isOperable())
        applyPointer (event);
}

void FW_Slider::applyPointer (const juce::MouseEvent& event)
{
    const auto shape = sliderStyle == juce::Slider::LinearVertical ? Shape::tall : getShape();
    const auto offset = event.position - event.mouseDownPosition;

    auto position = shape == Shape::wide   ? event.position.x / (float) getWidth()
                    : shape == Shape::tall ? 1.0f - event.position.y / (float) getHeight()
                                           : valueAtMouseDown + (offset.x - offset.y) / pixelsForFullTravel;

    position = juce::jlimit (0.0f, 1.0f, position);

    if (event.mods.isAnyModifierKeyDown())
        position = juce::jmap (fineSpeed, valueAtMouseDown, position);

    setMouseCursor (juce::MouseCursor::NoCursor);
    repaint();
    param->updateValue (position);
}

void FW_Slider::mouseUp (const juce::MouseEvent& event)
{
    const auto wasDragging = drag.has_value();
    endDrag();

    if (! std::exchange (pressWasEdit, false) || param == nullptr)
        return;

    if (! event.mouseWasDraggedSinceMouseDown())
        showValueNameMenu();
    else if (wasDragging)
        juce::Desktop::setMousePosition (event.getMouseDownScreenPosition());
}

void FW_Slider::focusLost (FocusChangeType)
{
    endDrag();
}

void FW_Slider::endDrag()
{
    drag.reset();
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void FW_Slider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isOperable() || ! label.isVisible() || sharedData->linkMode)
        return;

    textBeforeEditing = juce::String (param->getUnmodulatedValue());
    label.setText (textBeforeEditing, juce::dontSendNotification);
    label.showEditor();
}

void FW_Slider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    if (editor.getText() != textBeforeEditing)
        enterValue (editor.getText());

    // The label may be about to take the editor's text.
    editor.setText (label.getCurrentValueString(), false);
    label.showValue();
}

void FW_Slider::enterValue (const juce::String& text)
{
    if (param == nullptr || ! text.containsOnly ("0123456789.-") || ! text.containsAnyOf ("0123456789"))
        return;

    const auto number = text.getFloatValue();

    if (const auto value = getCustomPrefix() == ":1" ? 1.0f - 1.0f / number : number; std::isfinite (value))
    {
        const ParamGesture entry (*param);
        param->setParamValue (value);
    }
}

//==============================================================================
void FW_Slider::showMenu (juce::PopupMenu menu, void (FW_Slider::*onChoice) (int))
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [slider = SafePointer (this), onChoice] (int id)
                        {
                            if (id > 0 && slider != nullptr && slider->param != nullptr)
                                (slider.getComponent()->*onChoice) (id);
                        });
}

void FW_Slider::showParamMenu()
{
    auto menu = getMidiParamMenu (param, sharedData->isUserAdmin());

    if (auto targets = getParamMenu (param); targets.getNumItems() > 0)
        addSubMenuWithIcon (menu, "Parameter", std::move (targets), StyleSheet::getDefault().gearIcon);

    showMenu (std::move (menu), &FW_Slider::myMenuCallback);
}

void FW_Slider::myMenuCallback (int id)
{
    if (id == ParamMenuIds::modLinks)
        return showModLinksBelow (*this, *param);

    if (id >= paramMenuBaseId && id < Q_Functions::pitchMenuBaseId)
    {
        // A modulator's own parameter keeps its name.
        if (auto* target = linkTarget != nullptr ? linkTarget->getMidiParam (id - paramMenuBaseId) : nullptr)
            param->linkToParam (target, ! param->getName().startsWith ("Mod"));
    }
    else
    {
        midiParamMenuCallback (id, param, this);
    }

    refreshUI();
}

void FW_Slider::showValueNameMenu()
{
    juce::PopupMenu menu;

    for (const auto& name : param->getValueNames())
        menu.addItem (menu.getNumItems() + 1, name);

    if (menu.getNumItems() > 0)
        showMenu (std::move (menu), &FW_Slider::chooseValueName);
}

void FW_Slider::chooseValueName (int id)
{
    const auto names = param->getValueNames();
    const auto& name = names[id - 1];
    const ParamGesture choice (*param);

    if (param->valueNamesAreNumbers())
        return param->setParamValue (name.startsWith ("1/") ? 1.0f / name.substring (2).getFloatValue() : name.getFloatValue());

    const auto position = (float) (id - 1) / (float) std::max (1, names.size() - 1);
    param->updateValue (param->isInverted() ? 1.0f - position : position);
}
} // namespace tessarel
