#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

// A host as a validator's "open cold" test and a parallel scanner are: it loads a VST3, makes one instance, deletes it within
// a few milliseconds and turns its message loop, round after round.
// usage: tessarel-open-cold PATH_TO_VST3 ROUNDS. Exits with 0 once every round has made and deleted its instance.

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tessarel-open-cold PATH_TO_VST3 ROUNDS\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::String path (argv[1]);
    const auto rounds = juce::String (argv[2]).getIntValue();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, path);

    if (found.isEmpty())
    {
        std::cerr << "no plug-in in " << path << "\n";
        return 2;
    }

    auto* messages = juce::MessageManager::getInstance();
    juce::Random random;
    constexpr auto maxLifeMs = 40;
    auto numMade = 0;

    for (int round = 0; round < rounds; ++round)
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        auto isDeleted = false;

        // Made in one message and deleted in a later one, as a host's own callbacks do it.
        juce::MessageManager::callAsync (
            [&]
            {
                juce::String error;
                instance = format.createInstanceFromDescription (*found[0], 48000, 512, error);
                numMade += instance != nullptr ? 1 : 0;

                juce::Timer::callAfterDelay (random.nextInt (maxLifeMs),
                                             [&]
                                             {
                                                 instance.reset();
                                                 isDeleted = true;
                                             });
            });

        while (! isDeleted)
            messages->runDispatchLoopUntil (1);

        messages->runDispatchLoopUntil (random.nextInt (20));
    }

    // As a host does before it quits, with what its plug-ins have left on its loop.
    messages->runDispatchLoopUntil (50);

    return numMade == rounds ? 0 : 1;
}
