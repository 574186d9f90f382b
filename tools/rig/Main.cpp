#include "support/Folders.h"
#include "support/TemporaryHome.h"
#include "tools/rig/Player.h"
#include "tools/rig/Source.h"
#include "tools/rig/VirtualDisplay.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <unistd.h>

// A small host, for trying things without a workstation.

namespace tessarel
{
namespace
{
constexpr auto usage = R"(usage: tessarel-rig effects
       tessarel-rig render SOURCE [--set ...] [--block 512] [--tempo 120] [--save-state FILE] IN.wav OUT.wav
       tessarel-rig shot SOURCE [--set ...] [--press BUTTON ...] OUT.png
       tessarel-rig loop OUT.wav
SOURCE is --effect TYPE, --chain TYPE,TYPE,... (or none), or --state FILE.
--set takes NAME=VALUE, or SLOT:NAME=VALUE for the effect in a slot, and may be repeated.
--press clicks the first showing button of the window whose name or text is BUTTON, before the picture; it may be repeated.)";

using Audio = juce::AudioBuffer<float>;

constexpr auto defaultRate = 48000.0;

void require (bool condition, const juce::String& problem)
{
    if (! condition)
        throw std::runtime_error (problem.toStdString());
}

juce::File fileNamed (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

int toWholeNumber (const juce::String& text)
{
    require (text.isNotEmpty() && text.length() < 9 && text.containsOnly ("0123456789"), "\"" + text + "\" is not a whole number");
    return text.getIntValue();
}

struct Arguments
{
    explicit Arguments (const juce::StringArray& words)
    {
        const juce::StringArray known { "--effect", "--chain", "--state", "--set", "--block", "--tempo", "--save-state", "--press" };

        for (int i = 1; i < words.size(); ++i)
        {
            if (! words[i].startsWith ("--"))
            {
                files.add (fileNamed (words[i]));
                continue;
            }

            require (known.contains (words[i]), "unknown option " + words[i]);
            require (i + 1 < words.size(), words[i] + " needs a value");
            options[words[i]].add (words[i + 1]);
            ++i;
        }
    }

    juce::StringArray all (const juce::String& option) const
    {
        return options.contains (option) ? options.at (option) : juce::StringArray();
    }
    juce::String get (const juce::String& option, const juce::String& fallback = {}) const
    {
        return options.contains (option) ? all (option)[0] : fallback;
    }

    std::map<juce::String, juce::StringArray> options;
    juce::Array<juce::File> files;
};

std::unique_ptr<InternalPlugin> makeBareSource (const Arguments& arguments)
{
    require (arguments.all ("--effect").size() + arguments.all ("--chain").size() + arguments.all ("--state").size() == 1,
             "give one of --effect, --chain and --state");

    if (arguments.options.contains ("--effect"))
        return makeEffect (toWholeNumber (arguments.get ("--effect")));

    if (arguments.options.contains ("--state"))
    {
        juce::MemoryBlock state;
        require (fileNamed (arguments.get ("--state")).loadFileAsData (state), "cannot read " + arguments.get ("--state"));
        return makeProductFromState (state);
    }

    std::vector<INTERNAL_PLUGIN_TYPE> chain;

    if (arguments.get ("--chain") != "none")
        for (const auto& type : juce::StringArray::fromTokens (arguments.get ("--chain"), ",", {}))
            chain.push_back (toWholeNumber (type));

    return makeProduct (chain);
}

std::unique_ptr<InternalPlugin> makeSource (const Arguments& arguments)
{
    auto source = makeBareSource (arguments);

    for (const auto& setting : arguments.all ("--set"))
        applySetting (*source, setting);

    return source;
}

void writeFile (const juce::File& file, const juce::MemoryBlock& data)
{
    require (file.replaceWithData (data.getData(), data.getSize()) && file.existsAsFile(), "cannot write " + file.getFullPathName());
}

void writeWav (const juce::File& file, const Audio& audio, double sampleRate)
{
    juce::MemoryBlock data;
    auto stream = std::make_unique<juce::MemoryOutputStream> (data, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (stream.release(), sampleRate, 2, 32, {}, 0));
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    writer.reset();
    writeFile (file, data);
}

//==============================================================================
void listEffects()
{
    for (const auto& effect : getEffectTable())
        std::cout << effect.type << '\t' << effect.name << '\t' << (effect.offered ? "offered" : "hidden") << '\n';
}

void render (const Arguments& arguments)
{
    require (arguments.files.size() == 2, "render needs an input and an output file");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (arguments.files[0]));
    require (reader != nullptr && reader->sampleRate > 0, "cannot read " + arguments.files[0].getFullPathName());

    Audio input (2, (int) reader->lengthInSamples);
    reader->read (&input, 0, input.getNumSamples(), 0, true, true);

    const auto blockLength = toWholeNumber (arguments.get ("--block", "512"));
    const auto bpm = arguments.get ("--tempo", "120").getDoubleValue();
    require (blockLength > 0 && bpm > 0, "the block length and the tempo must be above 0");

    const auto source = makeSource (arguments);
    source->setNonRealtime (true);
    Player player (*source, reader->sampleRate, blockLength, bpm);
    settleMessages();
    writeWav (arguments.files[1], player.render (std::move (input)), reader->sampleRate);

    if (arguments.options.contains ("--save-state"))
    {
        juce::MemoryBlock state;
        source->getStateInformation (state);
        writeFile (fileNamed (arguments.get ("--save-state")), state);
    }
}

void press (juce::Component& window, const juce::String& nameOrText)
{
    // What an earlier press opens may be built by a timer.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    auto* button = findShowingButton (window, nameOrText);

    while (button == nullptr && juce::Time::getMillisecondCounter() < deadline)
    {
        settleMessages();
        button = findShowingButton (window, nameOrText);
    }

    require (button != nullptr, "the window shows no button \"" + nameOrText + "\"");
    button->triggerClick();
    settleMessages();
}

void takeShot (const Arguments& arguments)
{
    require (arguments.files.size() == 1, "shot needs an output file");

    const auto source = makeSource (arguments);
    Player player (*source, defaultRate);
    const std::unique_ptr<juce::AudioProcessorEditor> editor (source->createEditor());
    require (editor != nullptr, source->getName() + " has no editor");

    editor->setVisible (true);
    editor->addToDesktop (0);

    for (const auto& button : arguments.all ("--press"))
        press (*editor, button);

    // In step with the display, so that histories and scopes fill as they would in a host.
    constexpr auto frameMs = 25;
    constexpr auto frameSamples = (int) (defaultRate * frameMs / 1000);
    auto loop = makeDrumLoop();

    for (int start = 0; start <= defaultRate; start += frameSamples)
    {
        player.render (Audio (loop.getArrayOfWritePointers(), 2, start, frameSamples));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (frameMs);
    }

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (editor->createComponentSnapshot (editor->getLocalBounds()), png);
    writeFile (arguments.files[0], png.getMemoryBlock());
}

void run (const juce::StringArray& words)
{
    const Arguments arguments (words);

    if (words[0] == "effects")
        listEffects();
    else if (words[0] == "render")
        render (arguments);
    else if (words[0] == "shot")
        takeShot (arguments);
    else if (words[0] == "loop" && arguments.files.size() == 1)
        writeWav (arguments.files[0], makeDrumLoop(), defaultRate);
    else
        throw std::runtime_error (usage);
}

/** Views draw in step with a display, so without one the rig starts again on a virtual one. */
void ensureDisplay (std::span<char*> words)
{
    if (const auto* display = std::getenv ("DISPLAY"); display != nullptr && *display != 0)
        return;

    std::vector<const char*> command { "xvfb-run", "-a", "-s", "-screen 0 1920x1200x24 -noreset" };
    command.insert (command.end(), words.begin(), words.end());
    command.push_back (nullptr);
    execvp (command[0], const_cast<char* const*> (command.data()));
    throw std::runtime_error ("there is no display, and xvfb-run is not installed");
}
} // namespace
} // namespace tessarel

int main (int argc, char** argv)
try
{
    const juce::StringArray words (argv + 1, argc - 1);

    if (words[0] == "shot")
        tessarel::ensureDisplay ({ argv, (size_t) argc });

    const tessarel::TemporaryHome home;
    tessarel::setMachineDataFolder (juce::File ("~/machine"));
    tessarel::tolerateMissingWindowManager();
    const juce::ScopedJuceInitialiser_GUI gui;

    // The look-and-feel talks on standard output, which is for results.
    if (words[0] != "effects")
        std::cout.setstate (std::ios::failbit);

    tessarel::run (words);
    return 0;
}
catch (const std::runtime_error& error)
{
    std::cerr << "tessarel-rig: " << error.what() << '\n';
    return 1;
}
