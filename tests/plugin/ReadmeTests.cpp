#include "core/EffectTable.h"
#include "host/EffectsHost.h"
#include "product/TessarelProcessor.h"
#include "tests/support/Audio.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

/*  The README is where a user starts, so what it says is checked against the product. */

namespace tessarel::test
{
namespace
{
using P = TessarelProcessor;

/** The README of the tree that the tests were built from, found above the build folder. */
juce::StringArray readmeLines()
{
    for (auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
         folder != folder.getParentDirectory(); folder = folder.getParentDirectory())
        if (const auto readme = folder.getChildFile ("README.md");
            readme.existsAsFile() && folder.getChildFile ("CMakeLists.txt").existsAsFile())
            return juce::StringArray::fromLines (readme.loadFileAsString());

    ADD_FAILURE() << "no README above the tests";
    return {};
}

juce::String readmeSection (const juce::String& heading)
{
    juce::StringArray section;
    bool isInside = false;

    for (const auto& line : readmeLines())
    {
        if (line.startsWith ("## "))
            isInside = line == "## " + heading;
        else if (isInside)
            section.add (line);
    }

    return section.joinIntoString ("\n");
}

/** The words set in bold in a text, in order. */
juce::StringArray boldWordsOf (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (text, "*", {});
    juce::StringArray bold;

    for (int i = 1; i < words.size(); i += 4) // "a **b** c" splits into "a ", "", "b", "", " c"
        bold.add (words[i + 1]);

    return bold;
}

const EffectType* effectNamed (const juce::String& name)
{
    const auto table = getEffectTable();
    const auto found = std::ranges::find_if (table, [&] (const auto& effect) { return name == effect.name; });
    return found != table.end() ? &*found : nullptr;
}
} // namespace

TEST (Readme, NamesTheEffectsAsTheProductDoes)
{
    // The table lists the menu's effects, one cell of names to a row.
    juce::StringArray listed;

    for (const auto& line : juce::StringArray::fromLines (readmeSection ("The effects")))
        if (line.startsWith ("| ") && ! line.startsWith ("| |"))
            listed.addTokens (line.fromFirstOccurrenceOf ("|", false, false)
                                  .fromFirstOccurrenceOf ("|", false, false)
                                  .upToLastOccurrenceOf ("|", false, false),
                              ",", {});

    for (auto& name : listed)
        name = name.upToFirstOccurrenceOf (" (", false, false).trim(); // "Spelunka (convolution)"

    listed.sort (false);

    juce::StringArray offered;

    for (const auto& effect : getEffectTable())
        if (effect.offered)
            offered.add (effect.name);

    offered.sort (false);
    EXPECT_EQ (listed.joinIntoString (", "), offered.joinIntoString (", "));

    // The others are named in the text that follows.
    const auto text = readmeSection ("The effects");

    for (const auto& effect : getEffectTable())
        if (! effect.offered)
            EXPECT_TRUE (text.contains (effect.name)) << effect.name;
}

/** Steps 2 and 3 of the first minute: the two effects that it names, in their slots, and the pad held at a place. */
class FirstMinute
{
public:
    FirstMinute()
    {
        const auto step =
            readmeSection ("A first minute").fromFirstOccurrenceOf ("2. ", false, false).upToFirstOccurrenceOf ("\n", false, false);
        effects = boldWordsOf (step);
        effects.removeString ("Effects"); // the tab

        for (int slot = 0; const auto& name : effects)
        {
            if (const auto* effect = effectNamed (name))
                chain.getPluginRef (slot)->loadPlugin (describeInternalPlugin (effect->type), true);
            else
                ADD_FAILURE() << name << " is not an effect";

            ++slot;
        }

        chain.completeRequests();
        deliverMessages();
    }

    /** What the pad sounds like, held at a place (0 to 100 from the left and from the bottom), once the fades are over. */
    Audio holdAt (float x, float y, const Audio& input)
    {
        for (const auto axis : { P::padX, P::padY })
            product.param (axis).startGesture();

        product.param (P::padX).setParamValue (x);
        product.param (P::padY).setParamValue (y);
        product.param (P::engage).setParamValue (1);
        player.render (input);
        const auto heard = player.render (input);

        product.param (P::engage).setParamValue (0);

        for (const auto axis : { P::padX, P::padY })
            product.param (axis).endGesture();

        return heard;
    }

    juce::StringArray effects;
    TessarelProcessor product;
    EffectsHost& chain = *product.getEffectsHost();
    Player player { product, testRate, 512 };
};

TEST (Readme, FirstMinuteIsHeardAllOverThePadAndEachEffectSomewhere)
{
    FirstMinute withBoth;
    ASSERT_EQ (withBoth.effects.size(), 2) << withBoth.effects.joinIntoString (", ");
    ASSERT_TRUE (withBoth.chain.getEffect (0)->isLoaded() && withBoth.chain.getEffect (1)->isLoaded());

    // White noise at -17 dB RMS, a quarter of a second of it at each place after as much again to settle.
    const auto input = noise (12000);
    const auto inputDb = decibels (rmsOf (input));

    // Each effect is switched off in a chain of its own, which hears the same.
    std::array<FirstMinute, 2> withOne;

    for (int slot = 0; slot < 2; ++slot)
        withOne[(size_t) slot].chain.getEffect (slot)->enabledParam.setParamValue (0);

    std::array<bool, 2> isHeard {};

    for (const auto y : { 100.0f, 75.0f, 50.0f, 25.0f, 0.0f })
        for (const auto x : { 0.0f, 25.0f, 50.0f, 75.0f, 100.0f })
        {
            const auto heard = withBoth.holdAt (x, y, input);
            const auto levelDb = decibels (rmsOf (heard));
            EXPECT_GT (levelDb, inputDb - 12) << "at " << x << ", " << y;

            for (int slot = 0; slot < 2; ++slot)
            {
                auto difference = withOne[(size_t) slot].holdAt (x, y, input);

                for (int channel = 0; channel < 2; ++channel)
                    difference.addFrom (channel, 0, heard, channel, 0, heard.getNumSamples(), -1);

                // Heard where it changes the sound by a tenth of its level or more.
                isHeard[(size_t) slot] |= decibels (rmsOf (difference)) > levelDb - 20;
            }
        }

    for (int slot = 0; slot < 2; ++slot)
        EXPECT_TRUE (isHeard[(size_t) slot]) << withBoth.effects[slot];
}
} // namespace tessarel::test
