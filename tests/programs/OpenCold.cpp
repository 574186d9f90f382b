#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

// A host as a validator's "open cold" test and a parallel scanner are: it loads a VST3 and, round after round, makes one
// instance in a message callback and deletes it, a few milliseconds later, in another. As a validator does, it blocks in the
// callback that deleted the instance for 150 ms, and queues the next round from there, so that JUCE's message queue runs what
// came in meanwhile (timers of the plug-in's host objects among them) and the next instance in that same turn of the loop.
// usage: tessarel-open-cold PATH_TO_VST3 ROUNDS. Exits with 0 once every round has made and deleted its instance.

namespace
{
class OpenCold
{
public:
    OpenCold (const juce::PluginDescription& plugin, int rounds) : description (plugin), roundsLeft (rounds) {}

    /** Turns the message loop until the last round has deleted its instance; returns how many instances were made. */
    int run()
    {
        juce::MessageManager::callAsync ([this] { makeInstance(); });

        while (! isDone)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return numMade;
    }

private:
    void makeInstance()
    {
        juce::String error;
        instance = format.createInstanceFromDescription (description, 48000, 512, error);
        numMade += instance != nullptr ? 1 : 0;
        juce::Timer::callAfterDelay (random.nextInt (maxLifeMs), [this] { deleteInstance(); });
    }

    void deleteInstance()
    {
        instance.reset();
        juce::Thread::sleep (blockAfterDeletingMs);

        if (--roundsLeft > 0)
            juce::MessageManager::callAsync ([this] { makeInstance(); });
        else
            isDone = true;
    }

    static constexpr auto maxLifeMs = 40, blockAfterDeletingMs = 150;

    juce::VST3PluginFormat format;
    const juce::PluginDescription description;
    juce::Random random;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    int roundsLeft, numMade = 0;
    bool isDone = false;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: tessarel-open-cold PATH_TO_VST3 ROUNDS\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    const auto rounds = juce::String (argv[2]).getIntValue();

    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat().findAllTypesForFile (found, argv[1]);

    if (found.isEmpty() || rounds < 1)
    {
        std::cerr << "no plug-in in " << argv[1] << "\n";
        return 2;
    }

    const auto numMade = OpenCold (*found[0], rounds).run();

    // As a host does before it quits, with what its plug-ins have left on its loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    return numMade == rounds ? 0 : 1;
}
