#pragma once

#include "core/Blocks.h"
#include "core/InternalPlugin.h"
#include "dsp/Convolver.h"

namespace tessarel
{
/** "Impulse Tester": the convolution inside Spelunka. It has no latency.

    An impulse is used as mono, trimmed, normalised and cut to three seconds. Any thread but the audio thread may load one: its
    engine is built there, and the next block starts a short crossfade to it. Blocks have two channels.
*/
class ConvolutionProcessor final : public InternalPlugin
{
public:
    static constexpr INTERNAL_PLUGIN_TYPE type = 36;

    /** The pack on the web service, and the folder, that hold impulses. */
    static constexpr auto packName = "Spelunka";

    ConvolutionProcessor();

    const juce::String getName() const override { return "Impulse Tester"; }

    /** Changes nothing, and returns false, unless the file opens as audio. */
    bool loadImpulseFromFile (const juce::File&);
    void loadImpulse (const juce::AudioBuffer<float>& samples, double sampleRate, const juce::File& source = {});

    /** No file after a reset, or for an impulse that came from none. */
    juce::File getImpulseFile() const;

    /** Silences the tail and forgets the file, but keeps its impulse. */
    void reset() override;

    void saveScene (juce::ValueTree) override;
    void loadScene (juce::ValueTree) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void APIFileReceived (const API_Adaptor::Response&) override;

private:
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    void loadFromLibrary (const juce::String& fileName, const juce::ValueTree& scene);
    std::unique_ptr<Convolver> buildEngine();
    void takeNewEngine() noexcept;

    // The audio thread's.
    std::unique_ptr<Convolver> engine, outgoingEngine;
    BlockCopy outgoingCopy;
    WetRamp crossfade { 1 };

    std::atomic<bool> resetIsPending { false };
    double preparedSampleRate = 0;
    std::optional<juce::File> newestDownload;

    mutable std::mutex impulseLock; // The audio thread only tries it.
    juce::File impulseFile;
    juce::AudioBuffer<float> impulse;
    double impulseRate = 0;
    std::unique_ptr<Convolver> spareEngine; // A new one for the audio thread to take, or the old one that it left in exchange.
    bool spareIsNew = false;
};
} // namespace tessarel
