#include "ui/mods/ModContainer.h"

#include "core/InternalPlugin.h"
#include "ui/Displays.h"
#include "ui/GlowCurve.h"
#include "ui/mods/ModLinkViewer.h"
#include "ui/mods/ModLinking.h"

namespace tessarel
{
ModRow::ModContainer::ModContainer (AutoMod::Ptr shown)
    : clock (*this, SyncRepaintComponent::framesPerSecond,
             [this]
             {
                 if (! showsTrace())
                     return false;

                 repaint();
                 return true;
             })
{
    addButton (enableButton, "Enable/Disable Modulator", true, [this] { mod->setEnabled (enableButton.getToggleState()); });
    addButton (clearButton, "Clear/Remove Modulator", false, [this] { clearOrRemove(); });
    addButton (linkButton, "Link\nLink this mod to a slider or knob", true,
               [this] { setLinkMode (*sharedData, *mod, linkButton.getToggleState(), mod->colour); });
    addButton (showLinksButton, "Show Links\nView all parameters linked to this modulator", false, [this] { showLinks(); });
    addButton (pinButton, "Pin Modulator open", true, [this] { followPin(); });

    clearButton.setImages (&StyleSheet::getDefault().crossIcon);
    pinButton.setToggleState (true, juce::dontSendNotification);

    setLookAndFeel (&style);
    setFocusContainerType (FocusContainerType::focusContainer);
    setMod (std::move (shown));
    clock.restWhileNothingMoves();
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

ModRow::ModContainer::~ModContainer()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    letGoOfMod();
    setLookAndFeel (nullptr);
}

void ModRow::ModContainer::addButton (juce::DrawableButton& button, const juce::String& tooltip, bool toggles, std::function<void()> action)
{
    button.setTooltip (tooltip);
    button.setClickingTogglesState (toggles);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.onClick = std::move (action);
    addChildComponent (button);
}

void ModRow::ModContainer::letGoOfMod()
{
    if (mod == nullptr)
        return;

    disarm (*sharedData, mod.get());
    mod->removeChangeListener (this);
    editor = nullptr;
}

void ModRow::ModContainer::setMod (AutoMod::Ptr next)
{
    letGoOfMod();
    mod = std::move (next);
    mod->addChangeListener (this);
    takeModColour();

    editor.reset (mod->getEditor());

    if (editor != nullptr)
        addChildComponent (*editor);

    refreshUI();
}

void ModRow::ModContainer::takeModColour()
{
    style.buildColors (mod->colour);
    style.setColour (StyleSheet::deepBackgroundColourId, style.findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.33f));
    setColour (StyleSheet::seedColourId, mod->colour);
    setColour (juce::TextButton::buttonColourId, mod->colour);

    const auto& icons = StyleSheet::getDefault();
    const auto off = mod->colour.withBrightness (0.66f).withSaturation (0.25f), on = off.interpolatedWith (mod->colour, 0.65f);

    setOutlineImages (enableButton, icons.powerIcon, { off, 1.2f }, { on, 1.2f });
    setOutlineImages (linkButton, icons.linkIcon, { off, 2.3f }, { on, 2.5f });
    setOutlineImages (pinButton, icons.pinIcon, { off, 1.5f }, { on, 1.7f });
    setOutlineImages (showLinksButton, icons.slidersIcon, { off, 1.5f }, { on, 1.7f });
}

//==============================================================================
bool ModRow::ModContainer::isFocused() const
{
    return sharedData->getFocusedMod() == mod.get();
}

bool ModRow::ModContainer::hasValidEditor()
{
    if (editor == nullptr || ! isOpen())
        return true;

    return editor->isVisible() && juce::Desktop::getInstance().getAnimator().getComponentDestination (this).getWidth() == wideWidth;
}

void ModRow::ModContainer::refreshUI()
{
    enableButton.setToggleState (isActive(), juce::dontSendNotification);
    clearButton.setToggleState (mod->kind != AutoMod::emptyMod, juce::dontSendNotification);
    updateButtonVisibility();
    resized();
    repaint();
}

void ModRow::ModContainer::updateButtonVisibility()
{
    if (! isArmed (*sharedData, mod.get()))
        linkButton.setToggleState (false, juce::dontSendNotification);

    auto& animator = juce::Desktop::getInstance().getAnimator();
    const auto isHovered = isMouseOver (true), offersTools = isHovered && isOpen();

    const auto show = [&] (juce::Button& button, bool shouldShow)
    {
        if (isHovered || shouldShow)
        {
            animator.cancelAnimation (&button, false);
            button.setAlpha (1);
            button.setVisible (shouldShow);
        }
        else if (button.isVisible())
        {
            animator.fadeOut (&button, 500);
        }
    };

    show (enableButton, offersTools);
    show (clearButton, offersTools && ! isActive() && ! mod->builtIn);
    show (linkButton, (offersTools || linkButton.getToggleState()) && isActive());
    show (showLinksButton, offersTools && isActive());
    show (pinButton, offersTools && isActive());
}

void ModRow::ModContainer::mouseDown (const juce::MouseEvent& event)
{
    linkToPressedKnob (*sharedData, *mod, event);
    updateButtonVisibility();
}

void ModRow::ModContainer::clearOrRemove()
{
    auto* rack = findParentComponentOfClass<ModRow>();

    if (rack == nullptr || mod->builtIn)
        return;

    const auto index = rack->processor.modulators.indexOf (mod.get());
    disarm (*sharedData, mod.get());

    if (isFocused())
        sharedData->setFocusedMod (nullptr);

    if (mod->kind == AutoMod::emptyMod)
        rack->processor.removeMod (index);
    else
        rack->processor.setMod (index, AutoMod::emptyMod);
}

void ModRow::ModContainer::followPin()
{
    if (! pinButton.getToggleState() && isFocused())
    {
        disarm (*sharedData, mod.get());
        sharedData->setFocusedMod (nullptr);
    }

    if (auto* rack = findParentComponentOfClass<ModRow>())
        rack->refreshUI();
}

void ModRow::ModContainer::showLinks()
{
    auto* rack = findParentComponentOfClass<ModRow>();

    if (rack == nullptr)
        return;

    auto viewer = std::make_unique<ModLinkViewer> (&rack->processor, mod);
    const auto corner = juce::Desktop::getMousePosition().translated (-10, -10);
    viewer->setBounds (viewer->getBounds().withPosition (corner).constrainedWithin (getMonitorArea (*this)));

    if (showAsTemporaryWindow (*viewer))
        std::ignore = viewer.release();
}

//==============================================================================
void ModRow::ModContainer::resized()
{
    constexpr auto size = 17;
    enableButton.setBounds (3, 3, size, size);
    pinButton.setBounds (enableButton.getRight(), 3, size, size);
    linkButton.setBounds (getWidth() - 3 - size, 3, size, size);
    clearButton.setBounds (linkButton.getBounds());
    showLinksButton.setBounds (linkButton.getX() - size, 3, size, size);

    if (editor != nullptr)
    {
        editor->setVisible (isOpen());
        editor->setBounds (4, 22, getWidth() - 8, getHeight() - 24);
    }
}

void ModRow::ModContainer::paint (juce::Graphics& g)
{
    if (getWidth() < 40 || getHeight() < 15)
        return;

    const auto base = findColour (StyleSheet::outlineColourId);
    auto top = isFocused() ? base.withBrightness (0.4f).withSaturation (0.6f) : base.withBrightness (0.2f).withSaturation (0.3f);

    if (! isActive())
        top = top.withMultipliedSaturation (0.6f).withMultipliedBrightness (0.6f);

    g.setGradientFill (juce::ColourGradient::vertical (top, top.withBrightness (0.1f), getLocalBounds()));
    g.fillRoundedRectangle (getLocalBounds().reduced (1).toFloat(), 4);

    g.setColour (top.withLightness (0.6f).withAlpha (isActive() ? 1.0f : 0.5f));
    g.setFont (uiFont (14));
    g.drawText (mod->getName(), 0, 4, getWidth(), 12, juce::Justification::centred);

    if (showsTrace())
        paintTrace (g);
}

void ModRow::ModContainer::paintTrace (juce::Graphics& g)
{
    const auto values = mod->getLatestData();
    const auto area = juce::Rectangle (4, getHeight() / 2 - 6, getWidth() - 8, getHeight() / 2 - 8).toFloat();
    const auto pointAt = [&] (int i) { return area.getRelativePoint ((float) i / (float) (values.size() - 1), (1 - values[i]) / 2); };

    g.setColour (mod->colour);
    g.strokePath (polyline (values.size(), pointAt), juce::PathStrokeType (1.33f));
}
} // namespace tessarel
