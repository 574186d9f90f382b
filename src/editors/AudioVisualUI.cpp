#include "editors/AudioVisualUI.h"

#include "effects/AudioVisualAP.h"
#include "style/StyleSheet.h"

namespace tessarel
{
juce::Component* AudioVisualAP::createNativeUI()
{
    return new AudioVisualUI (this);
}

AudioVisualUI::AudioVisualUI (AudioVisualAP* effect)
    : EffectView (*effect), fftView (&effect->analyser), scope (effect), spectrogram (&effect->history)
{
    offerCompactView();
    addChildComponent (scope);
    addChildComponent (spectrogram);
    addAndMakeVisible (modeBox);

    modeBox.addItemList ({ "Input", "FFT", "Histogram" }, input);
    modeBox.onChange = [this] { showMode(); };
    modeBox.setSelectedId (input, juce::sendNotificationSync);
    setSize (600, 300);
}

void AudioVisualUI::showMode()
{
    scope.setVisible (modeBox.getSelectedId() == input);
    spectrogram.setVisible (modeBox.getSelectedId() == histogram);
    repaint();
}

// The other two displays are components, and repaint themselves.
void AudioVisualUI::animateSpectrum()
{
    if (modeBox.getSelectedId() == fft)
        repaint();
}

void AudioVisualUI::paint (juce::Graphics& g)
{
    refreshColors();

    if (modeBox.getSelectedId() == fft)
        fftView.paintOn (g);
}

void AudioVisualUI::resized()
{
    // Centred, and wide enough for every mode's name.
    constexpr auto boxHeight = 17;
    modeBox.setSize (modeBox.getWidth(), boxHeight); // Its font follows its height.
    const auto boxWidth = std::max (60, StyleSheet::getDefault().getComboBoxWidthToShowItems (modeBox));
    modeBox.setBounds (getWidth() / 2 - boxWidth / 2, 4, boxWidth, boxHeight);
    fftView.setSize (getWidth(), getHeight());
    scope.setBounds (getLocalBounds());
    spectrogram.setBounds (getLocalBounds());
}
} // namespace tessarel
