#include <juce_audio_utils/juce_audio_utils.h>

juce::JUCEApplicationBase* juce_CreateApplication()
{
    struct Application final : juce::JUCEApplication
    {
        const juce::String getApplicationName() override { return "Tessarel"; }
        const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
        void initialise (const juce::String&) override { quit(); }
        void shutdown() override {}
    };

    return new Application();
}
