#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/*  What the core needs of plug-in hosting. It is all defined in host/. */

namespace tessarel
{
class InternalPlugin;
class MidiParam;

/** The chain that a master processor runs after its own processing. It announces every change of its slots. */
class EffectChain : public juce::ChangeBroadcaster
{
public:
    static std::unique_ptr<EffectChain> createFor (InternalPlugin& master);

    virtual void prepareToPlay (double sampleRate, int blockSize) = 0;
    virtual void setPlayHead (juce::AudioPlayHead*) = 0;
    virtual void loadEffect (std::unique_ptr<juce::PluginDescription>) = 0;

    /** Audio thread. */
    virtual void processMidi (const juce::MidiBuffer&) = 0;
    virtual void applyEffects (juce::AudioBuffer<float>&, const juce::MidiBuffer&) = 0;

    /** Any thread. A slot's effect is loading a state of its own. */
    virtual bool isLoading() const = 0;

    /** Any thread. A stored chain has been read, and the message thread has yet to build it and announce that. */
    virtual bool isRestoring() const = 0;

    /** Any thread but the audio thread. For each slot, the parameters that the master's modulators can be linked to, in an order that
        never changes: saved links name them by slot and index.
    */
    virtual std::vector<std::vector<MidiParam*>> getSlotParams() const = 0;

    /** Message thread. Offers a key to every parameter of the chain: its own, each slot's and each hosted effect's. Returns whether one
        of them took it.
    */
    virtual bool offerLearntKey (const juce::KeyPress&, bool isDown) = 0;

    /** Message thread. What every parameter of the chain has learnt, for the per-product settings. A slot's learnt keys and messages
        stay with its position, and those of an internal effect that it hosted with that effect. Loading adds no slots: one that a
        stored chain adds later takes what was learnt at its position.
    */
    virtual void saveLearnt (juce::ValueTree) const = 0;
    virtual void loadLearnt (const juce::ValueTree&) = 0;

    /** Message thread. Some slot has yet to be built. */
    virtual bool hasRequests() const = 0;

    /** Message thread. Builds what has been requested without waiting for the message loop. */
    virtual void completeRequests() = 0;
};

void addPluginFormats (juce::AudioPluginFormatManager&);
std::unique_ptr<juce::KnownPluginList::CustomScanner> createPluginScanner();
void openPluginListWindow();
} // namespace tessarel
