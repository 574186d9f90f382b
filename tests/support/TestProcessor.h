#pragma once

#include "core/InternalPlugin.h"

namespace tessarel::test
{
/** Multiplies by "Level" and by a factor that it keeps in its scene. */
struct TestProcessor : InternalPlugin
{
    enum Param
    {
        enabled,
        mix,
        level,
        sessionOnly
    };

    enum Role
    {
        effect,
        master
    };

    TestProcessor() : TestProcessor (effect) {}

    explicit TestProcessor (Role role) : InternalPlugin (1000)
    {
        addLink (enabledParam);
        addLink (mixParam);
        addParam ({ .name = "Level", .range = { 0, 8 }, .initial = 1 });
        addParam ({ .name = "Session", .range = { 0, 10 }, .saveKind = SaveKind::session });
        initParams();
        setAsMasterProcessor (role == master);
    }

    const juce::String getName() const override { return "Test Processor"; }
    void saveScene (juce::ValueTree node) override { node.setProperty ("factor", factor.load(), nullptr); }
    void loadScene (juce::ValueTree node) override { factor = node["factor"]; }
    void prepareToPlay_internal (double, int) override {}

    void processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override
    {
        block.applyGain (value (level) * factor);
        longestBlock = std::max (longestBlock, block.getNumSamples());
        numMidiEvents += midi.getNumEvents();
        ++numBlocks;
    }

    std::atomic<float> factor { 1 };
    int longestBlock = 0, numMidiEvents = 0, numBlocks = 0;
};

inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace tessarel::test
