#include "editors/KurvalisUI.h"

#include "editors/SectionHeader.h"
#include "shell/AP_Editor.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
using enum KurvalisAP::Param;

constexpr int designWidth = 700, designHeight = 450, rightColumn = 60;
constexpr int bothSides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
const juce::Identifier bankBProperty ("bankB"), morphEnabledProperty ("morphEnabled");

bool isMorphEnabled (const KurvalisAP& processor)
{
    return processor.getPresetProperty (morphEnabledProperty, false);
}

juce::DrawablePath recoloured (const juce::DrawablePath& icon, juce::Colour stroke, juce::Colour fill)
{
    juce::DrawablePath copy (icon);
    copy.setStrokeThickness (1.5f);
    copy.setStrokeFill (stroke);
    copy.setFill (fill);
    return copy;
}
} // namespace

juce::Component* KurvalisAP::createNativeUI()
{
    return new KurvalisUI (this);
}

juce::AudioProcessorEditor* KurvalisAP::createEditor()
{
    return createSeededEditor (*this, juce::Colours::olive.withBrightness (0.1f)).release();
}

KurvalisUI::KurvalisUI (KurvalisAP* effect)
    : EffectView (*effect), curveGraph (effect), historyGraph (effect), inMeter (&effect->inputNode, "In"),
      outMeter (&effect->outputNode, "Out"), autoReleaseButton (&effect->param (autoRelease)),
      autoMakeupButton (&effect->param (autoMakeup)), limiterPanel (&effect->limiter), controlContainer (*effect), morphContainer (*effect),
      fftBand (effect), processor (*effect)
{
    offerCompactView();
    addAndMakeVisible (fftBand);

    inMeter.addSliderParam (&processor.param (preGain), false);
    outMeter.addSliderParam (&processor.param (postGain), false);

    for (auto* child : std::initializer_list<Component*> { &inMeter, &outMeter, &limiterPanel })
        addAndMakeVisible (child);

    for (const auto knob : { attack, release, mix })
        slider (knob).forceRotary = true;

    setUpButtons();
    setUpAuditionButton();

    for (auto* child : std::initializer_list<Component*> { &curveGraph, &historyGraph, &controlContainer, &morphContainer })
        addAndMakeVisible (child);

    morphContainer.addChangeListener (&bankFollower);
    refreshUI();

    morphContainer.setTopLeftPosition (346 - morphContainer.getWidth(), designHeight - 4 - morphContainer.getHeight());
    controlContainer.setTopLeftPosition (354, designHeight - 4 - controlContainer.getHeight());
    setSize (designWidth, designHeight);

    // The curve's first sizing has made it edit bank A; it is to edit the bank that the panel shows.
    curveGraph.setSelectedBank (morphContainer.getSelectedBank());
}

KurvalisUI::~KurvalisUI()
{
    morphContainer.removeChangeListener (&bankFollower);
}

void KurvalisUI::setUpButtons()
{
    autoReleaseButton.setConnectedEdges (bothSides);
    autoReleaseButton.setTooltip ("Auto Release Mode\nAutomatically scale release time (avoids pumping)");
    autoMakeupButton.setConnectedEdges (bothSides);
    autoMakeupButton.setTooltip ("Auto Makeup \nAutomatically adjust output gain");

    for (auto* button : { &peakButton, &rmsButton })
    {
        button->setConnectedEdges (bothSides);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::darkgrey);
        button->getProperties().set ("square", true);
        button->onClick = [this, button]
        {
            processor.param (usePeak).updateValue (button == &peakButton ? 1 : 0, true);
            refreshUI();
        };
    }

    peakButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkred);
    rmsButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgreen);

    for (auto* child : std::initializer_list<Component*> { &autoReleaseButton, &autoMakeupButton, &peakButton, &rmsButton })
        addAndMakeVisible (child);
}

void KurvalisUI::setUpAuditionButton()
{
    const auto& speaker = StyleSheet::getDefault().speakerIcon;
    const auto off = recoloured (speaker, juce::Colours::grey, juce::Colours::transparentBlack);
    const auto on = recoloured (speaker, juce::Colours::gold, juce::Colours::goldenrod);
    auditionButton.setImages (&off, nullptr, nullptr, nullptr, &on);
    addAndMakeVisible (auditionButton);

    auditionButton.onClick = [this] { processor.bandOnly = auditionButton.getToggleState(); };
    auditionButton.setToggleState (processor.bandOnly, juce::dontSendNotification);
    auditionButton.getProperties().set ("square", true);
    auditionButton.setClickingTogglesState (true);
    auditionButton.setTooltip ("Mute unselected audio");
}

void KurvalisUI::BankFollower::changeListenerCallback (juce::ChangeBroadcaster*)
{
    view.curveGraph.setSelectedBank (view.morphContainer.getSelectedBank());
}

//==============================================================================
/** Release and the detector's mode have no control on show; the ones that this keeps up to date are there for a layout that wants them. */
void KurvalisUI::refreshUI()
{
    slider (release).setEnabledByView (juce::exactlyEqual (processor.param (autoRelease).getValue(), 0.0f));
    outMeter.getSlider()->setEnabledByView (juce::exactlyEqual (processor.param (autoMakeup).getValue(), 0.0f));

    historyGraph.setVisible (true);
    curveGraph.setVisible (true);
    auditionButton.setToggleState (processor.bandOnly, juce::dontSendNotification);

    const auto usesPeak = ! juce::exactlyEqual (processor.param (usePeak).getValue(), 0.0f);
    rmsButton.setToggleState (! usesPeak, juce::dontSendNotification);
    peakButton.setToggleState (usesPeak, juce::dontSendNotification);
    peakButton.setVisible (false);
    rmsButton.setVisible (false);

    for (const auto knob : { drive, attack, release, smooth })
        slider (knob).setVisible (true);

    autoReleaseButton.setVisible (true);
    morphContainer.refresh();

    resized();
    repaint();
}

void KurvalisUI::resized()
{
    if (getWidth() < 150 || getHeight() < 100)
        return;

    if (getWidth() < designWidth || getHeight() < 400)
        layOutCompact();
    else
        layOutFull();
}

void KurvalisUI::layOutCompact()
{
    historyGraph.setBounds (getLocalBounds().withLeft (-17));
    historyGraph.toFront (false);

    curveGraph.setBounds (getLocalBounds().withTop (int (historyGraph.get_Y_for_dB (0))));
    curveGraph.setVisible (true);
    curveGraph.toFront (false);
}

/** The floating panels stay where they are. */
void KurvalisUI::layOutFull()
{
    const auto width = getWidth(), height = getHeight(), column = width - rightColumn;

    fftBand.setBounds (0, 0, column - 4, 30);
    fftBand.toFront (false);
    auditionButton.setBounds (column + 20, 5, 20, 20);

    historyGraph.setBounds (0, 38, column - 4, height - 34);
    historyGraph.toBack();

    inMeter.setBounds (column, historyGraph.getY() + 4, 30, height / 2 - 20);
    outMeter.setBounds (inMeter.getBounds().withX (column + 30));
    autoMakeupButton.setBounds (column + 30, outMeter.getBottom() + 4, 30, 15);
    slider (mix).setBounds (column, autoMakeupButton.getBottom() + 4, rightColumn, 50);

    const auto limiterY = slider (mix).getBottom() + 4;
    limiterPanel.setBounds (column, limiterY, width - column, height - limiterY);

    // Over the history's level scale, which maps levels to heights as the curve does.
    const auto levelTop = historyGraph.get_Y_for_dB (0), levelBottom = historyGraph.get_Y_for_dB (KurvalisAP::floorDb);
    curveGraph.setBounds (historyGraph.getX() + 20, int (float (historyGraph.getY()) + levelTop), 2 * historyGraph.getWidth() / 3,
                          int (levelBottom - levelTop));
}

void KurvalisUI::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() < 300 || getHeight() < 300)
        return;

    g.setColour (findColour (StyleSheet::panelColourId));
    g.fillRect (0, fftBand.getBottom() + 4, getWidth(), 1);
}

/** The captions lie on the history, which is opaque. */
void KurvalisUI::paintOverChildren (juce::Graphics& g)
{
    if (getWidth() < 300 || getHeight() < 300)
        return;

    const auto paintOver = [&] (const juce::Component& below, const char* text, int numColumns)
    {
        if (below.isVisible())
            paintHeader2 (g, this, text, juce::Rectangle (below.getX(), below.getY() - 12, numColumns * below.getWidth(), 12).toFloat());
    };

    paintOver (curveGraph, "Response", 1);
    paintOver (peakButton, "Detector", 2);
}

//==============================================================================
KurvalisUI::FloatingPanel::FloatingPanel (const juce::String& text, int width, int height) : caption (text)
{
    setAlwaysOnTop (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setBounds (10, 10, width, height);
}

void KurvalisUI::FloatingPanel::mouseDown (const juce::MouseEvent& event)
{
    toFront (false);
    dragger.startDraggingComponent (this, event);
}

void KurvalisUI::FloatingPanel::paint (juce::Graphics& g)
{
    refreshColors();
    // The ground first: laid over the caption, it would veil it.
    g.fillAll (findColour (StyleSheet::backgroundColourId).withAlpha (0.75f));
    paintHeader (g, this, caption, getLocalBounds().toFloat().withHeight (std::min (float (getHeight()), 17.0f)));
    shine.paint (g, *this);
}

//==============================================================================
KurvalisUI::MorphContainer::MorphContainer (KurvalisAP& kurvalis)
    : FloatingPanel ("Morph", 120, 75), morphKnob (&kurvalis.param (morph)), processor (kurvalis)
{
    addAndMakeVisible (morphKnob);

    const auto isBankB = bool (processor.getPresetProperty (bankBProperty, false));

    for (auto* button : { &aButton, &bButton })
    {
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
        button->getProperties().set ("legible", true);
        button->setToggleState ((button == &bButton) == isBankB, juce::dontSendNotification);
        button->onClick = [this, button] { chooseBank (button == &bButton); };
        addAndMakeVisible (button);
    }

    const auto& icons = StyleSheet::getDefault();
    morphSwitch.setImages (&icons.powerIcon, nullptr, nullptr, nullptr, &icons.powerOnIcon);
    morphSwitch.setClickingTogglesState (true);
    morphSwitch.setToggleState (isMorphEnabled (processor), juce::dontSendNotification);
    morphSwitch.onClick = [this] { setMorphing (morphSwitch.getToggleState()); };
    addAndMakeVisible (morphSwitch);
    resized();
}

void KurvalisUI::MorphContainer::chooseBank (bool isBankB)
{
    aButton.setToggleState (! isBankB, juce::dontSendNotification);
    bButton.setToggleState (isBankB, juce::dontSendNotification);
    processor.setBankB (isBankB);
    sendChangeMessage();
}

void KurvalisUI::MorphContainer::setMorphing (bool shouldMorph)
{
    // The Morph knob follows its parameter, which this switches on and off.
    processor.setMorphEnabled (shouldMorph);
    morphKnob.refreshUI();
    aButton.setEnabled (shouldMorph);
    bButton.setEnabled (shouldMorph);
}

void KurvalisUI::MorphContainer::refresh()
{
    const auto isMorphing = isMorphEnabled (processor);
    morphSwitch.setToggleState (isMorphing, juce::dontSendNotification);

    aButton.setEnabled (isMorphing);
    bButton.setEnabled (isMorphing);

    // Without morphing only bank A is heard, so only it is edited.
    if (! isMorphing)
        aButton.setToggleState (true, juce::sendNotificationSync);
}

void KurvalisUI::MorphContainer::resized()
{
    morphSwitch.setBounds (2, 2, 18, 18);
    morphKnob.setBounds (getWidth() / 2 - 25, 20, 50, getHeight() - 28);
    aButton.setBounds (morphKnob.getX() - 29, getHeight() / 2, 20, 20);
    bButton.setBounds (morphKnob.getRight() + 4, getHeight() / 2, 20, 20);
}

//==============================================================================
KurvalisUI::ControlContainer::ControlContainer (KurvalisAP& kurvalis)
    : FloatingPanel ("Controls", 200, 75), knobs { FW_Slider (&kurvalis.param (drive)), FW_Slider (&kurvalis.param (attack)),
                                                   FW_Slider (&kurvalis.param (release)), FW_Slider (&kurvalis.param (smooth)) }
{
    for (auto& knob : knobs)
        addAndMakeVisible (knob);

    resized();
}

void KurvalisUI::ControlContainer::resized()
{
    const auto quarter = getWidth() / 4;

    for (int i = 0; i < int (knobs.size()); ++i)
        knobs[size_t (i)].setBounds (i * quarter + 4, 20, quarter - 8, getHeight() - 24);
}
} // namespace tessarel
