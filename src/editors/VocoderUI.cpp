#include "editors/VocoderUI.h"

#include "effects/Vocoder.h"
#include "shell/AP_Editor.h"

namespace tessarel
{
namespace
{
using enum Vocoder::Param;
} // namespace

juce::Component* Vocoder::createNativeUI()
{
    return new VocoderUI (this);
}

juce::AudioProcessorEditor* Vocoder::createEditor()
{
    return createSeededEditor (*this, darkSeed (juce::Colours::aquamarine, juce::Colours::goldenrod)).release();
}

VocoderUI::VocoderUI (Vocoder* vocoder) : EffectView (*vocoder)
{
    slider (mix).setBounds (10, 10, 80, 80);
    slider (pitchShift).setBounds (120, 10, 80, 80);
    slider (pitchShift2).setBounds (240, 10, 80, 80);
    setSize (600, 250);
}
} // namespace tessarel
