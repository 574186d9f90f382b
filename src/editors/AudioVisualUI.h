#pragma once

#include "editors/EffectView.h"
#include "editors/OscScope.h"
#include "ui/FFTGraphView.h"
#include "ui/Spectrogram.h"

namespace tessarel
{
class AudioVisualAP;

/** The analyser's view: an oscilloscope, a spectrum or a spectrogram, as its menu says. */
class AudioVisualUI final : public EffectView
{
public:
    explicit AudioVisualUI (AudioVisualAP*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    enum Mode
    {
        input = 1,
        fft,
        histogram
    };

    void showMode();
    void animateSpectrum();

    FFTGraphView fftView;
    OscScope scope;
    Spectrogram spectrogram;
    juce::ComboBox modeBox;
    FrameClock clock { *this, SyncRepaintComponent::framesPerSecond, [this] { animateSpectrum(); } };
};
} // namespace tessarel
