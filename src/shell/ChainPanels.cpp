#include "shell/ChainPanels.h"

#include "host/PluginWindow.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr auto firstRowIndex = 2;

juce::Array<EffectRowUI*> openRows;
} // namespace

void ControlsContainer::setControlToView (const juce::String& name)
{
    auto* host = chain.getEffectsHost();
    control = host != nullptr ? host->createControlWithName (name) : nullptr;
    controlName = control != nullptr ? name : juce::String();

    if (control != nullptr)
        addAndMakeVisible (*control);

    resized();
}

void ControlsContainer::resized()
{
    if (control != nullptr)
        control->setBounds (getLocalBounds());
}

//==============================================================================
EffectRowUI::EffectRowUI (PluginReferencer::Ptr slotToShow) : slot (std::move (slotToShow))
{
    viewButton.setClickingTogglesState (true);
    viewButton.onClick = [this] { showView (viewButton.getToggleState()); };
    addAndMakeVisible (effectSelector);
    addAndMakeVisible (viewButton);
    setSize (220, 36);

    openRows.add (this);
    slot->addChangeListener (this);
    changeListenerCallback (slot.get());
}

EffectRowUI::~EffectRowUI()
{
    slot->removeChangeListener (this);
    openRows.removeFirstMatchingValue (this);
}

void EffectRowUI::clearEffectRowsFor (const juce::AudioPluginInstance* processor)
{
    for (auto* row : openRows)
        if (row->slot->getEffect().getPlugin() == processor)
            row->showView (false);
}

void clearEffectRowsFor (const juce::AudioPluginInstance* processor)
{
    EffectRowUI::clearEffectRowsFor (processor);
}

void EffectRowUI::showView (bool shouldShow)
{
    viewButton.setToggleState (shouldShow, juce::dontSendNotification);

    if (shouldShow)
        slot->showPlugUI();
    else
        PluginWindow::closeCurrentlyOpenWindowsFor (slot->getEffect().getPlugin());
}

void EffectRowUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    viewButton.setEnabled (slot->isLoaded());
}

void EffectRowUI::timerCallback()
{
    if (isShowing())
        repaint (meterArea);
    else
        stopTimer();
}

void EffectRowUI::paint (juce::Graphics& g)
{
    refreshColors();
    const auto level = slot->isLoaded() ? std::min (1.0f, slot->getEffect().getOutputLevel (-1)) : 0.0f;

    g.fillAll (findColour (StyleSheet::backgroundColourId));
    g.setColour (findColour (StyleSheet::accentColourId));
    g.fillRect (meterArea.withWidth (meterArea.proportionOfWidth (level)));
    startTimerHz (20);
}

void EffectRowUI::resized()
{
    auto area = getLocalBounds().reduced (4);
    meterArea = area.removeFromBottom (3);
    viewButton.setBounds (area.removeFromRight (50).reduced (1));
    effectSelector.setBounds (area.reduced (1));
}

std::unique_ptr<juce::Component> PluginReferencer::getEffectRowItem()
{
    return std::make_unique<EffectRowUI> (this);
}

//==============================================================================
std::unique_ptr<juce::Component> EffectsHost::getControlComp (int index)
{
    if (index == 0)
        return std::make_unique<EffectsMixUI>();

    if (index == 1)
        return std::make_unique<ControlsContainer> (*this);

    return getEffect (index - firstRowIndex) != nullptr ? getPluginRef (index - firstRowIndex)->getEffectRowItem() : nullptr;
}

EffectsHost::Panels EffectsHost::buildUIArray()
{
    Panels panels;

    while (auto panel = getControlComp (panels.size()))
        panels.add (std::move (panel));

    return panels;
}

EffectsHost::Panels EffectsHost::getUIArray()
{
    auto panels = buildUIArray();
    reloadUIState (panels);
    return panels;
}

void EffectsHost::saveUIState (const Panels& panels)
{
    for (int i = 0; i < panels.size() && panels[i] != nullptr; ++i)
    {
        uiState.setProperty ("width" + juce::String (i), panels[i]->getWidth(), nullptr);

        if (const auto* container = dynamic_cast<ControlsContainer*> (panels[i]))
            uiState.setProperty ("controlName" + juce::String (i), container->getControlName(), nullptr);
    }
}

void EffectsHost::reloadUIState (const Panels& panels) const
{
    for (int i = 0; i < panels.size() && panels[i] != nullptr; ++i)
    {
        panels[i]->setSize (uiState.getProperty ("width" + juce::String (i), panels[i]->getWidth()), panels[i]->getHeight());
        const auto* controlName = uiState.getPropertyPointer ("controlName" + juce::String (i));

        if (auto* container = dynamic_cast<ControlsContainer*> (panels[i]); container != nullptr && controlName != nullptr)
            container->setControlToView (*controlName);
    }
}
} // namespace tessarel
