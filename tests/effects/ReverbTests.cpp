#include "effects/ReverbProcessor.h"
#include "effects/SpelunkaProcessor.h"
#include "support/Folders.h"
#include "tests/support/Audio.h"
#include "tests/support/Files.h"
#include "tests/support/Scenes.h"
#include "tests/support/StandInService.h"
#include "tests/support/TestProcessor.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
Audio reverberate (std::initializer_list<std::pair<int, float>> settings, int numSamples = 48000)
{
    ReverbProcessor reverb;

    for (const auto& [index, value] : settings)
        reverb.param (index).setParamValue (value);

    return Player (reverb).render (impulse (numSamples));
}

/** A wave file of two spikes. */
juce::File writeSpikes (const juce::File& file, int distance = 4800)
{
    const auto spikes = generate (
        distance + 200, [=] (int i) { return i == 100 || i == 100 + distance ? 0.5 : 0.0; }, 1);
    file.create();

    const std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (file.createOutputStream().release(), testRate, 1, 24, {}, 0));
    writer->writeFromAudioSampleBuffer (spikes, 0, spikes.getNumSamples());
    return file;
}

/** Quiet enough for the compressor to leave alone, and once the stages have faded in. */
Audio responseOf (InternalPlugin& effect)
{
    Player player (effect);
    player.render (constant (0, 14400));
    return player.render (impulse (20000, 0.05f));
}

std::vector<int> onsetsOf (const Audio& audio)
{
    const auto threshold = peakOf (audio) / 100;
    std::vector<int> onsets;

    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (0, i)) > threshold && (onsets.empty() || i > onsets.back() + 1000))
            onsets.push_back (i);

    return onsets;
}

const std::vector twoSpikes { 0, 4800 };
} // namespace

TEST (Reverb, IsDryUntilThePreDelayHasPassed)
{
    const auto output = reverberate ({ { ReverbProcessor::preDelay, 200 } });
    EXPECT_NEAR (output.getSample (0, 0), 1, 1e-6);

    // The room adds the length of its shortest comb, and nothing dry.
    EXPECT_EQ (output.getMagnitude (1, 9600 + 1000), 0);
    EXPECT_GT (output.getMagnitude (9600, 4800), 0.005);

    EXPECT_EQ (reverberate ({ { ReverbProcessor::mix, 0 } }).getMagnitude (1, 40000), 0);
}

TEST (Reverb, SizeLengthensTheTailAndTheFilterDarkensOnlyThat)
{
    const auto lateLevel = [] (float size) { return rmsOf (tail (reverberate ({ { ReverbProcessor::size, size } }), 12000)); };
    EXPECT_GT (lateLevel (100), 10 * lateLevel (0));

    const auto bright = reverberate ({ { ReverbProcessor::filterFreq, 20000 } }),
               dark = reverberate ({ { ReverbProcessor::filterFreq, 300 } });
    EXPECT_EQ (dark.getSample (0, 0), bright.getSample (0, 0));
    EXPECT_LT (largestStep (tail (dark, 47000)), largestStep (tail (bright, 47000)) / 10);
}

TEST (Reverb, KeepsTheRoomOfItsOwnRateAtAnyOther)
{
    // Stored sounds rely on it: its first reflection comes the same number of samples late at any rate.
    const auto firstReflectionAt = [] (double sampleRate)
    {
        ReverbProcessor reverb;
        reverb.param (ReverbProcessor::preDelay).setParamValue (0);
        const auto output = Player (reverb, sampleRate).render (impulse (4000));

        for (int i = 1; i < output.getNumSamples(); ++i)
            if (std::abs (output.getSample (0, i)) > 1e-6f)
                return i;

        return -1;
    };

    const auto atCdRate = firstReflectionAt (44100);
    EXPECT_GT (atCdRate, 500);
    EXPECT_EQ (firstReflectionAt (96000), atCdRate);
    EXPECT_EQ (firstReflectionAt (192000), atCdRate);
}

TEST (Reverb, FreezeHoldsTheTail)
{
    ReverbProcessor reverb;
    Player player (reverb);
    player.render (noise (9600));
    reverb.param (ReverbProcessor::freeze).setParamValue (1);

    const auto early = rmsOf (tail (player.render (constant (0, 24000)), 12000));
    const auto late = rmsOf (tail (player.render (constant (0, 96000)), 12000));
    EXPECT_GT (early, 0.01);
    EXPECT_NEAR (decibels (late / early), 0, 1);
}

TEST (Reverb, TakesEachMoveOfItsRoomWhilePlaying)
{
    // Set before it plays, the room starts there; moved during silence, it glides there and must sound the same once settled.
    const std::vector<std::pair<int, float>> moves { { ReverbProcessor::size, 90 },
                                                     { ReverbProcessor::damping, 10 },
                                                     { ReverbProcessor::width, 20 } };

    ReverbProcessor preset, moved;

    for (const auto& [index, value] : moves)
        preset.param (index).setParamValue (value);

    Player presetPlayer (preset), movedPlayer (moved);
    presetPlayer.render (constant (0, 2400));
    movedPlayer.render (constant (0, 2400));

    for (const auto& [index, value] : moves)
    {
        moved.param (index).setParamValue (value);
        movedPlayer.render (constant (0, 800));
        presetPlayer.render (constant (0, 800));
    }

    const auto heard = movedPlayer.render (impulse (24000));
    EXPECT_EQ (largestDifference (heard, presetPlayer.render (impulse (24000))), 0);

    // And back: without the move the tail would sound as before.
    moved.param (ReverbProcessor::size).setParamValue (20);
    const auto shorter = movedPlayer.render (impulse (24000));
    EXPECT_LT (rmsOf (tail (shorter, 8000)), rmsOf (tail (heard, 8000)) / 2);
}

TEST (Convolver, MatchesTheDirectSumInBlocksOfAnyLength)
{
    const auto taps = noise (1300, 0.1f, 1), input = noise (3000);

    for (const auto blockLength : { 1, 100, 512, 1500 })
    {
        Convolver convolver ({ taps.getReadPointer (0), 1300 }, 512);
        auto output = input;

        for (int start = 0; start < 3000; start += blockLength)
        {
            Audio block (output.getArrayOfWritePointers(), 2, start, std::min (blockLength, 3000 - start));
            convolver.process (block);
        }

        for (int i = 0; i < 3000; i += 7)
        {
            auto expected = 0.0;

            for (int tap = 0; tap <= std::min (i, 1299); ++tap)
                expected += taps.getSample (0, tap) * input.getSample (i % 2, i - tap);

            ASSERT_NEAR (output.getSample (i % 2, i), expected, 1e-4) << i << " in blocks of " << blockLength;
        }
    }
}

TEST (Spelunka, IsAReverbFromTheStart)
{
    SpelunkaProcessor spelunka;
    const auto response = responseOf (spelunka);

    // 60 dB in 1.5 s is 10 dB in 12000 samples.
    EXPECT_NEAR (decibels (response.getRMSLevel (0, 14000, 4000) / response.getRMSLevel (0, 2000, 4000)), -10, 1);
    EXPECT_EQ (spelunka.getLatencySamples(), 0);

    spelunka.feedbackDetected = true;
    EXPECT_EQ (peakOf (responseOf (spelunka)), 0);
}

TEST (Spelunka, PlaysItsFileThroughPreDelayMixAndOut)
{
    SpelunkaProcessor spelunka;
    ASSERT_TRUE (spelunka.loadImpulseFromFile (writeSpikes (juce::File ("~/spikes.wav"))));
    const auto plain = responseOf (spelunka);
    EXPECT_EQ (onsetsOf (plain), twoSpikes);

    spelunka.param (SpelunkaProcessor::out).setParamValue (-6);
    EXPECT_NEAR (decibels (peakOf (responseOf (spelunka)) / peakOf (plain)), -12, 0.1);

    spelunka.param (SpelunkaProcessor::preDelay).setParamValue (200);
    EXPECT_EQ (onsetsOf (responseOf (spelunka)), (std::vector { 9600, 14400 }));

    spelunka.param (SpelunkaProcessor::out).setParamValue (0);
    spelunka.param (SpelunkaProcessor::mix).setParamValue (0);
    EXPECT_LT (largestDifference (responseOf (spelunka), impulse (20000, 0.05f)), 1e-6);
}

TEST (Spelunka, MovesItsMixInWholePercentOnceLoaded)
{
    SpelunkaProcessor spelunka, restored;
    spelunka.param (SpelunkaProcessor::mix).setParamValue (33.4f);
    EXPECT_FLOAT_EQ (spelunka.value (SpelunkaProcessor::mix), 33.4f);

    copyState (spelunka, restored);
    restored.param (SpelunkaProcessor::mix).setParamValue (66.6f);
    const auto mixPercent = restored.value (SpelunkaProcessor::mix);
    EXPECT_EQ (mixPercent, std::trunc (mixPercent));
    EXPECT_NEAR (mixPercent, 66.6f, 1);
}

TEST (Spelunka, KeepsThePickedFileOverBadOnesAndOverASave)
{
    SpelunkaProcessor spelunka, restored;
    const auto picked = writeSpikes (juce::File ("~/spikes.wav"));
    spelunka.loadImpulseFromFile (picked);

    for (const auto& bad : { juce::File(), juce::File ("~/missing.wav"), writeFile (juce::File ("~/empty.wav"), ""),
                             writeFile (juce::File ("~/text.wav"), "RIFF and so on") })
        EXPECT_FALSE (spelunka.loadImpulseFromFile (bad));

    restore (restored, stateOf (spelunka));
    EXPECT_EQ (restored.convolutionStage.getImpulseFile(), picked);
    EXPECT_EQ (onsetsOf (responseOf (restored)), twoSpikes);

    loadKeys (restored, { { "convFile", writeSpikes (juce::File ("~/private.dat"), 2400).getFullPathName() } });
    EXPECT_EQ (restored.convolutionStage.getImpulseFile(), juce::File());
    EXPECT_EQ (onsetsOf (responseOf (restored)), twoSpikes);
}

TEST (Spelunka, AnUploadedImpulseComesBackAsThePresetsAsset)
{
    StandInService service;
    SpelunkaProcessor spelunka, restored;
    spelunka.sharedData->update_FW_UserData ({ "user", { { "id", service.addAccount ("a@b.c", "")["id"] }, { "email", "a@b.c" } } });

    const auto picked = writeSpikes (juce::File ("~/spikes.wav"));
    spelunka.loadImpulseFromFile (picked);
    spelunka.uploadAssets (false);
    ASSERT_TRUE (waitUntil ([&] { return spelunka.getAssetFile().existsAsFile(); }));

    picked.deleteFile();
    copyState (spelunka, restored);
    EXPECT_EQ (restored.convolutionStage.getImpulseFile(), spelunka.getAssetFile());
    EXPECT_EQ (onsetsOf (responseOf (restored)), twoSpikes);
}

TEST (SpelunkaThreads, ChangesItsImpulseWhileAudioRuns)
{
    SpelunkaProcessor spelunka;
    Player player (spelunka);
    const auto file = writeSpikes (juce::File ("~/spikes.wav"));
    const AudioThread audio (player);

    for (int round = 0; round < 6; ++round)
    {
        spelunka.loadImpulseFromFile (file);
        ASSERT_TRUE (waitUntil ([&, target = audio.numBlocks + 5 * round] { return audio.numBlocks >= target; }));
    }

    EXPECT_TRUE (audio.stayedFinite);
    EXPECT_EQ (audio.numAllocations, 0);
}

TEST (ConvolutionStage, FindsAStoredFileOnAnotherMachineButNeverOutsideTheLibrary)
{
    const auto library = mediaDirectory().getChildFile ("1/Spelunka");
    const auto hall = writeSpikes (library.getChildFile ("Hall.wav")), bigHall = writeSpikes (library.getChildFile ("Big_Hall.wav"));
    writeSpikes (library.getSiblingFile ("Outside.wav"));

    const std::tuple<juce::String, juce::String, juce::File> cases[] { { "Hall.wav", "", hall },
                                                                       { "Gone.wav", "Big Hall", bigHall },
                                                                       { "C:" + hall.getFullPathName().replaceCharacter ('/', '\\'), "",
                                                                         hall },
                                                                       { "/gone/Hall.wav", "Big Hall", {} },
                                                                       { "../Outside.wav", "", {} },
                                                                       { "Gone.wav", "../Outside", {} } };

    for (const auto& [stored, presetName, expected] : cases)
    {
        ConvolutionProcessor stage;
        loadKeys (stage, { { "file", stored }, { "preset_name", presetName } });
        EXPECT_EQ (stage.getImpulseFile(), expected) << stored << " " << presetName;
    }
}

TEST (ConvolutionStage, LoadsOnlyTheNewestOfItsDownloads)
{
    ConvolutionProcessor stage;
    const auto older = writeSpikes (juce::File ("~/older.wav")), newer = writeSpikes (juce::File ("~/newer.wav"));

    for (const auto& file : { older, newer })
        stage.apiAdaptor->saveResponse (juce::URL (file), file.getFullPathName());

    stage.apiAdaptor->sendSynchronousChangeMessage();
    EXPECT_EQ (stage.getImpulseFile(), newer);

    stage.reset();
    stage.apiAdaptor->sendSynchronousChangeMessage();
    EXPECT_EQ (stage.getImpulseFile(), juce::File());
}
} // namespace tessarel::test
