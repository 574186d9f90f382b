#include <juce_audio_processors/juce_audio_processors.h>

// The least that JUCE makes a VST3 of: a stereo processor that passes its input. The parallel-open test runs it beside the
// product, so that a crash of the host's own making shows as one.

namespace
{
struct MinimalProcessor final : juce::AudioProcessor
{
    MinimalProcessor()
        : AudioProcessor (
            BusesProperties().withInput ("In", juce::AudioChannelSet::stereo()).withOutput ("Out", juce::AudioChannelSet::stereo()))
    {}

    // clang-format off
    const juce::String getName() const override                      { return "Minimal"; }
    void prepareToPlay (double, int) override                        {}
    void releaseResources() override                                 {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                     { return 0; }
    bool acceptsMidi() const override                                { return false; }
    bool producesMidi() const override                               { return false; }
    juce::AudioProcessorEditor* createEditor() override              { return nullptr; }
    bool hasEditor() const override                                  { return false; }
    int getNumPrograms() override                                    { return 1; }
    int getCurrentProgram() override                                 { return 0; }
    void setCurrentProgram (int) override                            {}
    const juce::String getProgramName (int) override                 { return {}; }
    void changeProgramName (int, const juce::String&) override       {}
    void getStateInformation (juce::MemoryBlock&) override           {}
    void setStateInformation (const void*, int) override             {}
    // clang-format on
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MinimalProcessor();
}
