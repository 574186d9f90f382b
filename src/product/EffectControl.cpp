#include "product/EffectControl.h"

#include "browser/PresetBrowserLayout.h"
#include "shell/AP_Layout.h"
#include "style/StyleSheet.h"

namespace tessarel
{
EffectControl::EffectControl (PluginReferencer::Ptr slotToShow) : slot (std::move (slotToShow))
{
    constexpr auto leftAndRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
    const auto& style = StyleSheet::getDefault();

    setName ("Effects");
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    for (auto* control :
         std::initializer_list<juce::Component*> { &effectPicker, &presetPicker, &enabledButton, &liveButton, &removeButton })
        addAndMakeVisible (control);

    liveButton.setTooltip ("Live mode\nonly trigger with mouse or midi");
    removeButton.setConnectedEdges (leftAndRight);
    removeButton.onClick = [this] { refreshUI(); }; // The owner gives it its real action.

    addIconButton (viewButton, style.windowIcon, "View plugin controls and UI", leftAndRight);
    viewButton.setWantsKeyboardFocus (false);
    viewButton.setAlwaysOnTop (true);
    viewButton.onClick = [this] { slot->showPlugUI(); };

    addIconButton (browseButton, style.searchIcon, "browse presets", juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    browseButton.onClick = [this]
    {
        if (auto* effect = slot->getEffect().getNativeEffect())
            showPresetBrowser (*effect);
    };

    for (auto& knob : knobs)
    {
        knob.forceRotary = true;
        knob.captionMargin = 3; // The knobs stand edge to edge.
        knob.linkTarget = &slot->getEffect();
        addAndMakeVisible (knob);
    }

    setSize (250, 180);
    slot->addChangeListener (this);
    refreshUI();
}

EffectControl::~EffectControl()
{
    slot->removeChangeListener (this);
}

void EffectControl::addIconButton (juce::DrawableButton& button, const juce::Drawable& icon, const juce::String& tooltip,
                                   int connectedEdges)
{
    button.setImages (&icon);
    button.setTooltip (tooltip);
    button.setConnectedEdges (connectedEdges);
    button.setColour (StyleSheet::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (button);
}

void EffectControl::refreshUI()
{
    for (auto* child : getChildren())
        child->setVisible (child == &effectPicker || slot->isLoaded());

    // The browser knows only our own presets.
    browseButton.setEnabled (slot->getEffect().getNativeEffect() != nullptr);

    bindKnobs();
    resized();
    repaint();
}

/** The knobs show the first parameters that can be turned: a hosted plug-in may put read-only ones, such as its block size, first. */
void EffectControl::bindKnobs()
{
    const auto& effect = slot->getEffect();
    const auto* hosted = effect.getNativeEffect() == nullptr ? effect.getPlugin() : nullptr;
    const auto isReadOnly = [hosted] (int index)
    { return hosted != nullptr && index < hosted->getParameters().size() && ! hosted->getParameters()[index]->isAutomatable(); };

    for (int index = 0; auto& knob : knobs)
    {
        while (index < slot->getNumParams() && isReadOnly (index))
            ++index;

        knob.setMidiParam (index < slot->getNumParams() ? &slot->param (index++) : nullptr);
    }
}

void EffectControl::resized()
{
    if (! slot->isLoaded())
        return effectPicker.centreWithSize (120, 22);

    constexpr auto buttonSize = 22, left = 30, numColumns = 3;
    enabledButton.setBounds (4, 4, buttonSize, buttonSize);
    liveButton.setBounds (4, 26, buttonSize, buttonSize);
    viewButton.setBounds (4, 52, buttonSize, buttonSize);
    browseButton.setBounds (4, 74, buttonSize, buttonSize);
    removeButton.setBounds (getWidth() - 24, 4, 20, 20);

    effectPicker.setBounds (left, 4, (getWidth() - left - 28) / 2, 20);
    presetPicker.setBounds (effectPicker.getBounds().withX (effectPicker.getRight()));

    const auto columnWidth = (getWidth() - left) / numColumns, rowHeight = (getHeight() - 34) / 2;

    for (int i = 0; auto& knob : knobs)
    {
        knob.setBounds (i % numColumns * columnWidth + left - 1, i / numColumns * rowHeight + 30, columnWidth, rowHeight);
        ++i;
    }
}

void EffectControl::paint (juce::Graphics& g)
{
    refreshColors();
    paintAsSmallContainer (g, *this, hover.isLitForPaint());
}
} // namespace tessarel
