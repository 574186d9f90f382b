#include "effects/GaterProcessor.h"
#include "support/TreeFormats.h"
#include "tests/support/Allocations.h"
#include "tests/support/Audio.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

// What every effect of the table promises.

namespace tessarel::test
{
namespace
{
struct EveryEffect : testing::TestWithParam<EffectType>
{
    std::unique_ptr<InternalPlugin> make() const { return InternalPlugin::CreatePluginInstance (GetParam().type); }

    void moveEveryParam()
    {
        for (auto* param : effect->getParams())
            param->setValue (random.nextFloat());

        effect->enabledParam.setParamValue (1);
    }

    const std::unique_ptr<InternalPlugin> effect = make();
    juce::Random random { 1 };
};

using EveryEffectThreads = EveryEffect;

std::string nameOf (const testing::TestParamInfo<EffectType>& info)
{
    return juce::String (info.param.name).removeCharacters (" -").toStdString();
}
} // namespace

TEST (EffectTable, BuildsEveryStoredNumberAndOffersTheMenusEffectsInItsOrder)
{
    // Stored chains name effects by these numbers; a number outside them builds nothing.
    constexpr std::pair<int, bool> known[] { { 1, false }, { 2, true },   { 3, false },  { 4, true },   { 5, true },   { 6, true },
                                             { 8, true },  { 10, true },  { 11, true },  { 12, false }, { 15, true },  { 17, true },
                                             { 18, true }, { 19, false }, { 21, false }, { 31, false }, { 32, false }, { 35, true },
                                             { 37, true }, { 38, true },  { 39, true },  { 40, true },  { 41, true },  { 42, true },
                                             { 52, true }, { 54, true } };

    for (const auto& [type, isOffered] : known)
    {
        const auto effect = InternalPlugin::CreatePluginInstance (type);
        ASSERT_NE (effect, nullptr) << type;
        EXPECT_EQ (effect->getPluginDescription().uniqueId, type);
        EXPECT_EQ (findEffectType (type)->offered, isOffered) << type;
    }

    for (const auto type : { 0, 16, 51, 1000 })
        EXPECT_EQ (InternalPlugin::CreatePluginInstance (type), nullptr) << type;

    juce::KnownPluginList list;
    AddNativePlugs (list);
    juce::Array<int> offered;

    for (const auto& description : list.getTypes())
        offered.add (description.uniqueId);

    // Thirteen of them keep the order that the menu has always shown them in.
    const int menuOrder[] { 5, 40, 10, 8, 37, 38, 39, 15, 4, 35, 42, 6, 54 };

    for (int i = 1; i < (int) std::size (menuOrder); ++i)
        EXPECT_LT (offered.indexOf (menuOrder[i - 1]), offered.indexOf (menuOrder[i])) << menuOrder[i];

    EXPECT_EQ (offered.size(), 19);
}

TEST_P (EveryEffect, DescribesItselfAsTheListDoes)
{
    // Stored chains find an effect by its identifier. The menu and the window's title show the two names, which may differ only
    // in their spaces ("Multi Band EQ" is offered as that, and calls itself "MultiBand EQ").
    const auto unspaced = [] (const juce::String& name) { return name.removeCharacters (" "); };
    EXPECT_EQ (effect->getPluginDescription().createIdentifierString(), describeInternalPlugin (GetParam().type).createIdentifierString());
    EXPECT_EQ (unspaced (effect->getName()), unspaced (GetParam().name));
    EXPECT_EQ (effect->pluginType, GetParam().type);
}

TEST_P (EveryEffect, SoundsAndStaysFiniteAtAnyBlockLengthRateAndWidth)
{
    // A gate is shut until one of its steps fires.
    if (auto* gate = dynamic_cast<GaterProcessor*> (effect.get()))
        std::ranges::fill (gate->sequencer.probabilities, 1.0f);

    for (const auto& [rate, numChannels] : { std::pair (48000.0, 2), { 22050.0, 1 }, { 192000.0, 4 } })
    {
        Player player (*effect, rate);
        auto peak = 0.0f;

        for (const auto blockLength : { 1, 31, 512, 4097 })
        {
            const auto output = player.render (noise (std::min (8194, 50 * blockLength), 0.25f, numChannels), blockLength);
            EXPECT_TRUE (isFinite (output)) << rate << " Hz in blocks of " << blockLength;
            peak = std::max (peak, peakOf (output));
        }

        EXPECT_GT (peak, 0.001f) << rate;
    }
}

TEST_P (EveryEffect, NeverAllocatesOnTheAudioThreadWhileAutomated)
{
    Player player (*effect);

    for (int round = 0; round < 20; ++round)
    {
        auto block = noise (round % 2 == 0 ? 512 : 100);
        player.bpm = 100 + round;

        EXPECT_EQ (countAllocations ([&] { player.process (block); }), 0) << "block " << round;
        EXPECT_TRUE (isFinite (block)) << "block " << round;
        EXPECT_EQ (countAllocations ([&] { moveEveryParam(); }), 0) << "automation " << round;
        deliverMessages();
    }
}

TEST_P (EveryEffect, FindsAllItPlaysThroughMappedWhenPreparedAgain)
{
#if TESSAREL_SANITIZED
    GTEST_SKIP() << "a sanitizer maps its own shadow memory as the audio first touches it";
#endif
    constexpr auto rate = 48000;

    // Playing first brings in the code of every path, so that what is counted below is memory for audio alone.
    Player (*effect, rate).render (noise (2 * rate));

    // Hosts prepare more than once before they play, and a buffer made again comes zeroed, and so unmapped, from the system.
    effect->prepareToPlay (44100, 512);
    Player player (*effect, rate);
    auto audio = noise (2 * rate);

    EXPECT_EQ (countPageFaults ([&] { audio = player.render (std::move (audio)); }), 0);
}

TEST_P (EveryEffect, ComesBackFromXmlWithItsValues)
{
    moveEveryParam();
    deliverMessages();

    juce::ValueTree preset ("Preset");
    effect->saveToTree (preset);

    const auto restored = make();
    restored->loadFromTree (treeFromXml (treeToXml (preset)));
    deliverMessages();
    ASSERT_EQ (restored->getNumParams(), effect->getNumParams());

    for (int i = 0; i < effect->getNumParams(); ++i)
    {
        const auto& original = effect->param (i);

        // Spelunka's "Mix" moves in whole steps once it has been loaded.
        const auto isWhole = restored->param (i).getParam()->isInteger() && ! original.getParam()->isInteger();
        const auto expected = isWhole ? std::trunc (original.getUnmodulatedValue()) : original.getUnmodulatedValue();

        if (original.saveKind == SaveKind::state)
        {
            EXPECT_NEAR (restored->param (i).getUnmodulatedValue(), expected, 1e-3 * std::max (1.0f, std::abs (expected)))
                << original.getName();
        }
    }
}

TEST_P (EveryEffectThreads, IsEditedSavedAndLoadedWhileAudioRuns)
{
    Player player (*effect);
    const AudioThread audio (player);

    for (int round = 0; round < 3; ++round)
    {
        const auto state = stateOf (*effect);
        moveEveryParam();
        ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + 3] { return audio.numBlocks >= target; }));

        restore (*effect, state);
        ASSERT_TRUE (waitUntil ([&] { return ! effect->isLoading(); }));
    }

    EXPECT_TRUE (audio.stayedFinite);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (EveryEffect);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (EveryEffectThreads);
INSTANTIATE_TEST_SUITE_P (, EveryEffect, testing::ValuesIn (getEffectTable().begin(), getEffectTable().end()), nameOf);
INSTANTIATE_TEST_SUITE_P (, EveryEffectThreads, testing::ValuesIn (getEffectTable().begin(), getEffectTable().end()), nameOf);
} // namespace tessarel::test
