#include "ui/FW_Button.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "style/MessageWindow.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
/** How often a glowing button looks whether the host is still moving its parameter. */
constexpr int automationWatchMs = 100;

/** Draws the icon half in its own colours and half in the button's. */
void drawIcon (juce::Graphics& g, juce::DrawablePath& icon, juce::Rectangle<int> area, juce::Colour ink)
{
    const auto stroke = ink.interpolatedWith (icon.getStrokeFill().colour, 0.5f);
    icon.setStrokeFill (stroke.getLightness() > 0.66f ? stroke.withLightness (0.66f) : stroke);
    icon.setStrokeType ({ 1.0f, juce::PathStrokeType::curved });

    if (const auto fill = icon.getFill().colour; ! fill.isTransparent())
        icon.setFill (ink.interpolatedWith (fill, 0.5f));

    icon.drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

juce::Font nameFont (int height)
{
    return uiFont ((float) (std::min (height, 20) - 6));
}

/** The name keeps half of an icon's margin, a fifth of the smaller side, clear of the edges. */
int nameInset (int width, int height)
{
    return std::min (width, height) / 10;
}

/** The built-in switch of every processor is named by an identifier, "intPlugEnabled", which is not for people to read. */
juce::String getReadableName (const MidiParam& param)
{
    return param.getName() == InternalPlugin::enabledParamName ? param.getDisplayName() : param.getName();
}
} // namespace

FW_Button::FW_Button (MidiParam* initial)
{
    setRepaintsOnMouseActivity (true);

    if (param.bindTo (initial))
    {
        setTooltip (getReadableName (*initial));
        setName (initial->getDisplayName());
        refreshUI();
    }
}

FW_Button::~FW_Button()
{
    release();
    listenForKeysOn (nullptr);
}

void FW_Button::setMidiParam (MidiParam* next)
{
    if (param.bindTo (next))
        release();

    if (next != nullptr)
    {
        setName (next->getDisplayName());
        setAsButton (next->buttonMode == ButtonMode::momentary);
        setColour (StyleSheet::outlineColourId, next->getParam()->getColor());
    }

    refreshUI();
}

MidiParam* FW_Button::getMidiParam()
{
    if (param == nullptr)
    {
        ownParam = std::make_unique<MidiParam> ("button");
        param.bindTo (ownParam.get());
    }

    return param;
}

void FW_Button::setAsButton (bool momentary)
{
    if (param != nullptr)
        param->setAsSwitch (momentary ? ButtonMode::momentary : ButtonMode::toggle);
}

void FW_Button::setConnectedEdges (int flags)
{
    if (getProperties().set ("square", flags != 0))
        repaint();
}

//==============================================================================
void FW_Button::addShortcut (const juce::KeyPress& key)
{
    if (key.isValid())
        shortcuts.addIfNotAlreadyThere (key);

    listenForKeysOn (getTopLevelComponent());
}

void FW_Button::listenForKeysOn (juce::Component* source)
{
    if (keySource != nullptr)
        keySource->removeKeyListener (this);

    keySource = source;

    if (source != nullptr)
        source->addKeyListener (this);
}

void FW_Button::waitForKeyPress()
{
    waitingForKey = true;
    displayMessageWindow ("Please Press a Key");
}

//==============================================================================
void FW_Button::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled() || param == nullptr || param->displayMenuIfAppropriate (this))
        return;

    sharedData->lastTouchedParam = param.get();
    press.emplace (*param);
    repaint();

    if (param->buttonMode == ButtonMode::momentary && param->getParamValue() == 0.0f)
        param->setParamValue (1.0f);
    else
        param->updateValue (param->getValue() == 0.0f ? 1.0f : 0.0f);

    juce::NullCheckedInvocation::invoke (onClick);
}

void FW_Button::mouseUp (const juce::MouseEvent&)
{
    release();
    repaint();
}

void FW_Button::release()
{
    if (auto* held = press.has_value() ? press->get() : nullptr; held != nullptr && held->buttonMode == ButtonMode::momentary)
        held->setParamValue (0.0f);

    press.reset();
}

//==============================================================================
void FW_Button::refreshUI()
{
    repaint();

    if (param == nullptr)
        return;

    refreshHalo();

    const auto colour = param->getParam()->getColor();
    const auto brightness = juce::jlimit (0.1f, 0.66f, colour.getBrightness());
    setColour (juce::TextButton::buttonOnColourId, colour.withBrightness (brightness));
    setColour (juce::TextButton::buttonColourId, colour.withBrightness (0.5f * brightness));

    if (linkTarget != nullptr)
        setName (param->getDisplayName());
}

void FW_Button::refreshHalo()
{
    const auto isLearning = param->isMidiLearnEnabled();

    glow.setGlowProperties (3.0f, ! isLearning ? findColour (StyleSheet::strongOutlineColourId).interpolatedWith (juce::Colours::blue, 0.5f)
                                  : param->isMappedToMidi() ? juce::Colours::orange
                                                            : juce::Colours::green);

    const auto isAutomating = param->isAutomating();
    setComponentEffect (isLearning || isAutomating ? &glow : nullptr);

    if (! isAutomating)
        automationWatch.stopTimer();
    else if (! automationWatch.isTimerRunning())
        automationWatch.startTimer (automationWatchMs);
}

juce::Colour FW_Button::getInkColour (bool isOn, bool hasIcon) const
{
    const auto isDarkScheme = StyleSheet::getDefault().palette.seed.getBrightness() < 0.5f;
    const auto band = isDarkScheme ? juce::Range (0.75f, 1.0f) : juce::Range (0.0f, 0.25f);

    auto ink = param->getParam()->getColor();
    ink = ink.withBrightness (band.clipValue (ink.getBrightness()));

    if (! hasIcon)
        ink = ink.withSaturation (std::min (ink.getSaturation(), 0.33f));

    if (isOn)
        return ink;

    ink = ink.withMultipliedSaturation (0.3f);
    return param->hasAlternativeOff ? ink.withRotatedHue (0.1f).withBrightness (0.8f) : ink;
}

int FW_Button::getWidthToShowName (int height) const
{
    const auto name = param != nullptr ? param->getDisplayName() : juce::String();
    // Besides the inset on each side: the face's 1 px rim, and 1 px more so that the name stands 2 px clear of the face's edge.
    return (int) std::ceil (juce::GlyphArrangement::getStringWidth (nameFont (height), name)) + 2 * nameInset (height, height) + 4;
}

void FW_Button::paint (juce::Graphics& g)
{
    if (param == nullptr || getWidth() < 10 || getHeight() < 10)
        return;

    const auto isOn = param->getParamValue() > 0.0f;
    paintAsButton (g, *this, isMouseOverOrDragging (true), isMouseButtonDown(), isOn);

    const auto holder = param->getParam();
    auto icon = holder->getOnIcon();

    if (! isOn || icon->getPath().isEmpty())
        icon = holder->getIcon();

    const auto hasIcon = ! icon->getPath().isEmpty();
    const auto ink = getInkColour (isOn, hasIcon);
    const auto margin = std::min (getWidth(), getHeight()) / 5;

    if (hasIcon)
        return drawIcon (g, *icon, getLocalBounds().reduced (margin), ink);

    g.setColour (ink.withLightness (findColour (StyleSheet::textColourId).getBrightness()));
    g.setFont (nameFont (getHeight()));
    g.drawText (param->getDisplayName(), getLocalBounds().reduced (nameInset (getWidth(), getHeight())), juce::Justification::centred);
}
} // namespace tessarel
