#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessarel::test
{
/** Another maker's mono plug-in, as far as a slot can tell. It halves its input. */
struct ForeignPlugin final : juce::AudioPluginInstance
{
    ForeignPlugin()
        : AudioPluginInstance (
            BusesProperties().withInput ("In", juce::AudioChannelSet::mono()).withOutput ("Out", juce::AudioChannelSet::mono()))
    {
        AudioProcessor& self = *this;
        self.addParameter (new juce::AudioParameterFloat ({ "cutoff", 1 }, "Cutoff", { 20, 20000, 1 }, 5015,
                                                          juce::AudioParameterFloatAttributes().withLabel ("Hz")));

        for (int i = 1; i < 12; ++i)
            self.addParameter (new juce::AudioParameterBool ({ juce::String (i), 1 }, "Switch", true));
    }

    /** Outlives the plug-in. */
    struct Lifecycle
    {
        std::atomic<bool> isActive { false }, wasDeleted { false }, wasDeletedWhileActive { false };
    };

    ~ForeignPlugin() override
    {
        lifecycle->wasDeletedWhileActive = lifecycle->isActive.load();
        lifecycle->wasDeleted = true;
    }

    struct Editor final : juce::AudioProcessorEditor
    {
        explicit Editor (ForeignPlugin& plugin) : AudioProcessorEditor (plugin) { setSize (400, 300); }
    };

    // clang-format off
    void processBlock (juce::AudioSampleBuffer& block, juce::MidiBuffer&) override { whileProcessing(); block.applyGain (0, 0, block.getNumSamples(), 0.5f); }
    void getStateInformation (juce::MemoryBlock& data) override                  { data = state; }
    void setStateInformation (const void* data, int size) override               { state.replaceAll (data, (size_t) size); }
    void fillInPluginDescription (juce::PluginDescription& about) const override { about.name = getName(); about.uniqueId = 77; }
    const juce::String getName() const override                                  { return "Foreign"; }
    juce::AudioProcessorEditor* createEditor() override                          { return new Editor (*this); }
    bool hasEditor() const override                                              { return true; }
    void prepareToPlay (double, int) override                                    { lifecycle->isActive = true; }
    void releaseResources() override                                             { lifecycle->isActive = false; }
    double getTailLengthSeconds() const override                                 { return 0; }
    bool acceptsMidi() const override                                            { return false; }
    bool producesMidi() const override                                           { return false; }
    int getNumPrograms() override                                                { return programs.size(); }
    int getCurrentProgram() override                                             { return program; }
    void setCurrentProgram (int index) override                                  { program = index; }
    const juce::String getProgramName (int index) override                       { return programs[index]; }
    void changeProgramName (int, const juce::String&) override                   {}
    // clang-format on

    std::function<void()> whileProcessing = [] {};
    const std::shared_ptr<Lifecycle> lifecycle = std::make_shared<Lifecycle>();
    juce::MemoryBlock state { "\x01\xab\xff", 3 };
    juce::StringArray programs { "" };
    int program = 0;
};
} // namespace tessarel::test
