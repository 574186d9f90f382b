#pragma once

#include "dsp/PreDelay.h"
#include "effects/CompressorProcessor.h"
#include "effects/ConvolutionProcessor.h"
#include "effects/MultiBandEQProcessor.h"

namespace tessarel
{
/** "Spelunka": a convolution reverb, whose wet signal goes on through a pre-delay, an equaliser and a compressor.

    The impulse is the preset's asset or a file that the user has picked. Until there is one it is a burst of decaying noise.
*/
class SpelunkaProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 39;

    /** Those that a user can pick, as juce::File::hasFileExtension() takes them. */
    static constexpr auto impulseExtensions = "wav;aif;aiff;mp3";

    enum Param
    {
        mix,
        push,
        preDelay,
        hi,
        midHi,
        mid,
        lo,
        out
    };

    SpelunkaProcessor();

    const juce::String getName() const override { return "Spelunka"; }
    void setPlayHead (juce::AudioPlayHead*) override;

    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    /** Not on the audio thread. Changes nothing, and returns false, unless the file opens as audio. */
    bool loadImpulseFromFile (const juce::File& file) { return convolutionStage.loadImpulseFromFile (file); }

    /** Blocks. Sends the impulse file to the web service, and makes it the preset's asset. */
    void uploadAssets (bool) override;

    MultiBandEQProcessor equaliser;
    CompressorProcessor pushCompressor;
    ConvolutionProcessor convolutionStage;

    /** While it is set the output is silent. The editor shows it, and clears it. */
    std::atomic<bool> feedbackDetected { false };

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void setUpCompressor();
    void restoreImpulse (const juce::ValueTree& scene);

    PreDelay preDelayLine;
    BlockCopy wetCopy;
};
} // namespace tessarel
