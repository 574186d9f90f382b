#include "product/MixControls.h"

#include "style/StyleSheet.h"

namespace tessarel
{
MixControls::MixControls (TessarelProcessor& shown) : processor (shown)
{
    fadeKnob.setName ("Fade");
    fadeKnob.refreshLabel();
    xKnob.forceRotary = yKnob.forceRotary = true;
    engageButton.setAsButton (true);

    tapButton.getProperties().set ("square", true);
    tapButton.getProperties().set ("legible", true); // Switched off while the tempo follows the host, and still to be read.
    tapButton.onClick = [this] { tap (juce::Time::getMillisecondCounterHiRes()); };

    syncButton.getProperties().set ("square", true);
    syncButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::goldenrod);
    syncButton.onClick = [this] { setSynced (! processor.syncToHost); };

    // An application has no host to follow.
    syncButton.setEnabled (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone);
    showTempoOnKnob();
    setSynced (processor.syncToHost && syncButton.isEnabled());
    bpmParam.addChangeListener (this);

    for (auto* control : std::initializer_list<juce::Component*> { &mixKnob, &fadeKnob, &makeupKnob, &outMeter, &bpmKnob, &tapButton,
                                                                   &syncButton, &xKnob, &yKnob, &engageButton })
        addAndMakeVisible (control);
}

void MixControls::setSynced (bool isSynced)
{
    processor.syncToHost = isSynced;
    syncButton.setToggleState (isSynced, juce::dontSendNotification);

    if (isSynced)
        showTempoOnKnob();

    tapButton.setEnabled (! isSynced);
    bpmKnob.setEnabled (! isSynced);
    bpmParam.setEnabled (! isSynced);
}

void MixControls::showTempoOnKnob()
{
    bpmParam.setParamValue ((float) playHead.getBpm());
    lastKnobBpm = bpmParam.getParamValue();
}

void MixControls::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto bpm = bpmParam.getParamValue();

    if (std::exchange (lastKnobBpm, bpm) == bpm)
        return;

    setSynced (false);
    playHead.setBpm (bpm);
    followTempo();
}

bool MixControls::followTempo()
{
    if (std::exchange (shownBpm, playHead.getBpm()) == playHead.getBpm())
        return false;

    if (processor.syncToHost)
        showTempoOnKnob();

    repaint();
    return true;
}

void MixControls::tap (double nowMs)
{
    constexpr auto slowestBpm = 20.0, fastestBpm = 300.0;

    if (tapStartMs)
        playHead.setBpm (std::clamp (60'000 / std::max (1.0, nowMs - *tapStartMs), slowestBpm, fastestBpm));

    tapStartMs = tapStartMs ? std::nullopt : std::optional (nowMs);
    tapButton.setColour (StyleSheet::outlineColourId, tapStartMs ? juce::Colours::blue : juce::Colours::grey);
    tapButton.setColour (juce::TextButton::buttonColourId, tapStartMs ? juce::Colours::green : juce::Colours::grey);
    repaint();
}

//==============================================================================
void MixControls::resized()
{
    mixKnob.setBounds (50, 20, 80, 80);
    fadeKnob.setBounds (30, 105, 60, 60);
    makeupKnob.setBounds (90, 105, 60, 60);
    outMeter.setBounds (getWidth() - 60, 25, 50, 155);

    bpmKnob.setBounds (20, 235, 80, 80);
    tapButton.setBounds (110, bpmKnob.getBottom() - 20, 45, 20);
    syncButton.setBounds (tapButton.getBounds().withX (tapButton.getRight()));

    xKnob.setBounds (10, getHeight() - 90, 70, 60);
    yKnob.setBounds (xKnob.getBounds().withX (65));
    engageButton.setBounds (140, getHeight() - 75, 60, 40);
}

void MixControls::paint (juce::Graphics& g)
{
    refreshColors();

    const juce::Rectangle tempoBox (tapButton.getX(), bpmKnob.getY() + 10, 2 * tapButton.getWidth(), bpmKnob.getHeight() - 30);
    g.setColour (findColour (StyleSheet::deepBackgroundColourId));
    g.fillRect (tempoBox);
    g.setColour (findColour (StyleSheet::secondaryTextColourId));
    g.setFont (uiFont (50));
    g.drawFittedText (juce::String::formatted ("%g", playHead.getBpm()), tempoBox, juce::Justification::centred, 1, 0.4f);

    paintSectionTitle (g, "Mix", mixKnob.getY() - 2);
    paintSectionTitle (g, "BPM", bpmKnob.getY() - 12);
    paintSectionTitle (g, "Controls", xKnob.getY() - 4);
}

void MixControls::paintSectionTitle (juce::Graphics& g, const juce::String& title, int y) const
{
    constexpr auto indent = 15;

    g.setGradientFill (juce::ColourGradient::horizontal (findColour (StyleSheet::accentBlend50ColourId).withAlpha (0.5f), indent,
                                                         findColour (StyleSheet::accentColourId).withAlpha (0.05f), (float) getWidth()));
    g.setFont (uiFont (14).italicised());
    g.drawHorizontalLine (y, indent, (float) (getWidth() - indent));
    g.drawText (title, indent, y - 14, getWidth() - indent, 15, juce::Justification::centredLeft);
}
} // namespace tessarel
