#include "ui/mods/MetaModPanel.h"

#include "core/InternalPlugin.h"
#include "mods/MetaMod.h"
#include "style/StyleSheet.h"
#include "ui/mods/ModLinking.h"
#include "ui/mods/ModRow.h"

namespace tessarel
{
MetaModPanel::MetaModPanel (InternalPlugin* owner) : processor (*owner)
{
    collapseButton.setClickingTogglesState (true);
    collapseButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    collapseButton.setColour (juce::TextButton::textColourOffId, juce::Colours::grey);
    collapseButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    collapseButton.getProperties().set ("legible", true); // Off is its resting state, and it still has to read.
    collapseButton.onClick = [this] { followCollapseButton(); };
    addAndMakeVisible (collapseButton);

    setOutlineImages (linkButton, StyleSheet::getDefault().linkIcon, { juce::Colours::grey, 2.3f }, { juce::Colours::white, 2.5f });
    linkButton.setClickingTogglesState (true);
    linkButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    linkButton.setTooltip ("Link this meta knob to a slider or knob");
    linkButton.onClick = [this]
    {
        if (auto* mod = getPickedMod())
            setLinkMode (*sharedData, *mod, linkButton.getToggleState(), findColour (StyleSheet::textColourId));

        updateLinkButtonVisibility();
    };
    addChildComponent (linkButton);

    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

MetaModPanel::~MetaModPanel()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    disarmAll();
}

void MetaModPanel::disarmAll()
{
    for (const auto& mod : mods)
        disarm (*sharedData, mod.get());
}

bool MetaModPanel::isUpToDate() const
{
    return mods == processor.modulators.getMetaMods();
}

void MetaModPanel::rebuild()
{
    if (! isUpToDate())
    {
        disarmAll();
        knobs.clear();
        mods = processor.modulators.getMetaMods();

        for (const auto& mod : mods)
        {
            auto* metaMod = dynamic_cast<MetaMod*> (mod.get());
            auto* knob = knobs.add (new FW_Slider (metaMod != nullptr ? &metaMod->meta : nullptr));
            knob->forceRotary = true;
            knob->setName ("Meta " + juce::String (knobs.size()));
            knob->refreshLabel();
            addAndMakeVisible (knob);
        }
    }

    resized();
}

AutoMod* MetaModPanel::getPickedMod() const
{
    return juce::isPositiveAndBelow (focusedIndex, mods.size()) ? mods[(size_t) focusedIndex].get() : nullptr;
}

void MetaModPanel::updateLinkButtonVisibility()
{
    const auto* mod = getPickedMod();
    linkButton.setVisible (mod != nullptr && ! isCollapsed());
    linkButton.setToggleState (mod != nullptr && isArmed (*sharedData, mod), juce::dontSendNotification);
}

void MetaModPanel::followCollapseButton()
{
    collapseButton.setButtonText (isCollapsed() ? ">>" : "<<");
    resized();

    if (auto* rack = findParentComponentOfClass<ModRow>())
        rack->resized();
}

void MetaModPanel::mouseDown (const juce::MouseEvent& event)
{
    if (isCollapsed())
    {
        if (event.originalComponent != &collapseButton)
            collapseButton.setToggleState (false, juce::sendNotificationSync);

        return;
    }

    const auto pressedIndex = knobs.indexOf (dynamic_cast<FW_Slider*> (event.originalComponent));
    const auto armed = std::ranges::find_if (mods, [this] (const auto& mod) { return isArmed (*sharedData, mod.get()); });

    if (pressedIndex >= 0)
    {
        focusedIndex = pressedIndex;
        repaint();

        if (! sharedData->linkMode)
            sharedData->setFocusedMod (getPickedMod());
    }

    if (armed != mods.end() && armed - mods.begin() != pressedIndex)
    {
        linkToPressedKnob (*sharedData, **armed, event);

        if (! sharedData->linkMode)
            sharedData->setFocusedMod (nullptr);
    }

    updateLinkButtonVisibility();
}

void MetaModPanel::resized()
{
    collapseButton.setBounds (2, 2, 16, 16);
    linkButton.setBounds (getWidth() - 18, 2, 16, 16);
    updateLinkButtonVisibility();

    const auto grid = getLocalBounds().reduced (4).withTrimmedTop (22).toFloat();
    const auto cell = grid.withSize (grid.getWidth() / 2, grid.getHeight() / (float) std::max (1, (knobs.size() + 1) / 2));
    const auto size = std::clamp (std::min (cell.getWidth(), cell.getHeight()) - 8, 30.0f, 50.0f);

    for (int i = 0; i < knobs.size(); ++i)
    {
        const auto box =
            cell.translated ((float) (i % 2) * cell.getWidth(), (float) (i / 2) * cell.getHeight()).withSizeKeepingCentre (size, size);
        knobs[i]->setBounds ((int) box.getX(), (int) box.getY(), (int) size, (int) size);
        knobs[i]->setVisible (! isCollapsed());
    }
}

void MetaModPanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto text = findColour (StyleSheet::textColourId);

    g.setColour (findColour (StyleSheet::outlineColourId).withBrightness (isCollapsed() ? 0.3f : 0.25f));
    g.fillRoundedRectangle (area, 3);

    if (const auto* picked = knobs[focusedIndex]; picked != nullptr && picked->isVisible())
    {
        g.setColour (text.withAlpha (0.15f));
        g.fillRoundedRectangle (picked->getBounds().expanded (2).toFloat(), 3);
    }

    g.setColour (text.withAlpha (0.7f));
    g.setFont (isCollapsed() ? uiFont (10).boldened() : uiFont (14));

    if (isCollapsed())
        g.addTransform (FW_Slider::upwards (getHeight()));

    g.drawText ("META", isCollapsed() ? juce::Rectangle (getHeight(), getWidth()) : juce::Rectangle (0, 4, getWidth(), 14),
                juce::Justification::centred);
}
} // namespace tessarel
