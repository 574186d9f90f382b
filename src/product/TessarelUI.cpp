#include "product/TessarelUI.h"

#include "host/EffectsHost.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr int margin = 4, buttonHeight = 25;
}

juce::Component* TessarelProcessor::createNativeUI()
{
    return new TessarelUI (*this);
}

juce::AudioProcessorEditor* TessarelProcessor::createEditor()
{
    auto editor = createSeededEditor (*this, juce::Colours::steelblue.withSaturation (0.1f).withBrightness (0.1f));
    editor->layout.showAudioLevels (true, false);
    editor->layout.showRecMods (true);
    return editor.release();
}

//==============================================================================
void TessarelUI::TabButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto outline = findColour (StyleSheet::outlineColourId, true);
    const auto bounds = getLocalBounds();

    if (getToggleState())
    {
        g.setGradientFill (juce::ColourGradient::vertical (outline.withAlpha (0.75f), outline.withAlpha (0.0f), bounds));
        g.fillAll();

        g.setGradientFill (juce::ColourGradient::vertical (outline, outline.withAlpha (0.5f), bounds));
        g.fillRect (bounds.withHeight (1));
        g.fillRect (bounds.withX (1).withWidth (1));
        g.fillRect (bounds.withLeft (getWidth() - 1));
    }
    else
    {
        g.setColour (outline.withAlpha (0.5f));
        g.fillRect (bounds.withLeft (1).withTop (getHeight() - 1));
    }

    g.setColour (findColour (StyleSheet::textColourId, true).withAlpha (getToggleState() ? 1.0f : 0.5f));
    g.drawFittedText (getButtonText(), bounds.reduced (margin), juce::Justification::centred, 1);
}

//==============================================================================
TessarelUI::TessarelUI (TessarelProcessor& shown) : processor (shown), chain (*shown.getEffectsHost())
{
    addAndMakeVisible (graph);
    addChildComponent (mixControls);
    addTabs();
    addPointsTab();
    addEffectsTab();

    chain.getPluginRef (EffectsHost::numInitialSlots - 1);
    chain.addChangeListener (this);
    cpChange->addChangeListener (this);

    setSize (800, 560);
    refreshUI();
}

TessarelUI::~TessarelUI()
{
    cpChange->removeChangeListener (this);
    chain.removeChangeListener (this);
}

void TessarelUI::addTabs()
{
    pointsTab.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);

    for (auto* tab : { &effectsTab, &mixTab })
        tab->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop
                                | juce::Button::ConnectedOnBottom);

    for (auto* tab : { &pointsTab, &effectsTab, &mixTab })
    {
        tab->getProperties().set ("square", true);
        tab->setRadioGroupId (1, juce::dontSendNotification);
        tab->setClickingTogglesState (true);
        tab->onClick = [this]
        {
            // Only the points tab shows the switch, so layout editing ends with it.
            if (! pointsTab.getToggleState())
                leaveEditMode();

            refreshUI();
        };
        addAndMakeVisible (tab);
    }

    mixTab.setToggleState (true, juce::dontSendNotification);
}

void TessarelUI::addList (juce::Viewport& viewport, juce::Component& holder)
{
    viewport.setViewedComponent (&holder, false);
    viewport.setScrollBarsShown (true, false);
    addChildComponent (viewport);
}

void TessarelUI::addPointsTab()
{
    addList (pointsViewport, pointsHolder);

    for (int i = 0; i < TessarelProcessor::numControlPoints; ++i)
    {
        pointsHolder.addAndMakeVisible (pointEditors.add (std::make_unique<XY_ControlPoint> (processor, i)));
        pointEditors[i]->addComponentListener (this);
    }

    const auto& arrow = StyleSheet::getDefault().arrowIcon;
    auto greyArrow = arrow;
    greyArrow.setStrokeFill (juce::Colours::lightgrey);

    editButton.setImages (&greyArrow, nullptr, nullptr, nullptr, &arrow);
    editButton.setColour (StyleSheet::outlineColourId, juce::Colours::white);
    editButton.onClick = [this]
    {
        editMode = ! editMode;
        cpChange->sendSynchronousChangeMessage();
    };

    addChildComponent (editButton);
}

void TessarelUI::leaveEditMode()
{
    if (std::exchange (editMode, false))
        cpChange->sendSynchronousChangeMessage();
}

juce::Rectangle<int> TessarelUI::getEditCaptionArea() const
{
    return { editButton.getRight() + 2, editButton.getY(), 100, editButton.getHeight() };
}

void TessarelUI::mouseUp (const juce::MouseEvent& event)
{
    // The words beside the switch are part of it.
    if (editButton.isVisible() && event.mouseWasClicked() && getEditCaptionArea().contains (event.getMouseDownPosition()))
        editButton.triggerClick();
}

void TessarelUI::addEffectsTab()
{
    addList (slotsViewport, slotsHolder);

    addSlotButton.onClick = [this] { chain.addEffect(); };
    removeSlotButton.onClick = [this] { chain.removeLastSlot(); };
    slotsHolder.addAndMakeVisible (addSlotButton);
    slotsHolder.addAndMakeVisible (removeSlotButton);
}

void TessarelUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUI();
}

void TessarelUI::refreshUI()
{
    auto numCurrent = 0;

    while (numCurrent < slotStrips.size() && &slotStrips[numCurrent]->slot->getEffect() == chain.getEffect (numCurrent))
        ++numCurrent;

    slotStrips.removeLast (slotStrips.size() - numCurrent);

    for (auto i = numCurrent; i < chain.getNumSlots(); ++i)
    {
        auto* strip = slotStrips.add (std::make_unique<EffectControl> (chain.getPluginRef (i)));
        strip->removeButton.onClick = [this, i] { processor.clearEffect (i); };
        slotsHolder.addAndMakeVisible (strip);
    }

    editButton.setToggleState (editMode, juce::dontSendNotification);
    resized();
    repaint();
}

//==============================================================================
void TessarelUI::resized()
{
    const auto padSide = getHeight() - 2 * margin;
    graph.setBounds (margin, margin, padSide, padSide);

    auto side = getLocalBounds().withLeft (graph.getRight() + margin).withTrimmedTop (margin);
    auto tabRow = side.removeFromTop (buttonHeight).withTrimmedRight (margin);
    side.removeFromTop (margin);

    // Each tab starts where a third of the row, counted in fractions, puts it.
    for (int k = 0; auto* tab : { &pointsTab, &effectsTab, &mixTab })
    {
        const auto tabWidth = (float) tabRow.getWidth() / 3;
        tab->setBounds ((int) ((float) tabRow.getX() + tabWidth * (float) k++), tabRow.getY(), (int) tabWidth, tabRow.getHeight());
    }

    mixControls.setVisible (mixTab.getToggleState());
    mixControls.setBounds (side.withTrimmedRight (margin).withTrimmedBottom (margin));

    slotsViewport.setVisible (effectsTab.getToggleState());
    slotsViewport.setBounds (side.withTrimmedRight (margin));
    stackSlotStrips();

    pointsViewport.setVisible (pointsTab.getToggleState());
    pointsViewport.setBounds (side.withTrimmedBottom (buttonHeight));
    editButton.setVisible (pointsTab.getToggleState());
    editButton.setBounds (pointsViewport.getX() + 2, pointsViewport.getBottom() + 3, 22, 22);
    stackPointEditors();
}

void TessarelUI::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        stackPointEditors();
}

void TessarelUI::stackPointEditors()
{
    auto y = 0;

    for (auto* editor : pointEditors)
    {
        editor->setBounds (0, y, pointsViewport.getWidth(), editor->getHeight());
        y = editor->getBottom();
    }

    pointsHolder.setSize (pointsViewport.getWidth(), y);
}

void TessarelUI::stackSlotStrips()
{
    constexpr int gap = 2, emptyHeight = 75, buttonWidth = 40;
    const auto heightOf = [&] (const EffectControl* strip)
    { return strip->slot->isLoaded() ? (int) ((getHeight() - 2 * margin) / 3.2) : emptyHeight; };

    // The buttons follow the last strip's gap, and end the list: with two slots filled it then fits the tab without scrolling.
    auto contentHeight = (slotStrips.isEmpty() ? margin : 0) + buttonHeight;

    for (const auto* strip : slotStrips)
        contentHeight += heightOf (strip) + gap;

    const auto scrolls = contentHeight > slotsViewport.getHeight();
    const auto width = slotsViewport.getWidth() - (scrolls ? slotsViewport.getScrollBarThickness() : 0) - gap;
    auto y = 0;

    for (auto* strip : slotStrips)
    {
        strip->setBounds (0, y, width, heightOf (strip));
        y = strip->getBottom() + gap;
    }

    addSlotButton.setBounds (slotsViewport.getWidth() / 2 - buttonWidth, slotStrips.isEmpty() ? margin : y, buttonWidth, buttonHeight);
    removeSlotButton.setBounds (addSlotButton.getBounds().translated (buttonWidth, 0));
    slotsHolder.setSize (width, contentHeight);
}

void TessarelUI::paint (juce::Graphics& g)
{
    refreshColors();

    if (! editButton.isVisible())
        return;

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.5f));
    g.setFont (uiFont (12).italicised());
    g.drawText ("edit layout", getEditCaptionArea(), juce::Justification::centredLeft);
}
} // namespace tessarel
