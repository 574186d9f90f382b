#include "core/ProcessingFrame.h"
#include "core/SimpleLimiter.h"
#include "tests/support/Allocations.h"
#include "tests/support/Audio.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
TEST (ProcessingFrame, MasterIsFlatAndReportsItsDelay)
{
    TestProcessor master (TestProcessor::master);
    Player player (master);
    EXPECT_EQ (master.getProcessingRate(), 96000);

    for (const auto hz : { 20.0, 1000.0, 10000.0, 18000.0 })
        EXPECT_NEAR (decibels (levelAt (tail (player.render (sine (hz, 0.5f, 12000)), 9600), hz) / 0.5), 0, 0.1) << hz;

    const auto latency = master.getLatencySamples();
    const auto delayed =
        generate (4800, [&] (int i) { return 0.5 * std::sin (juce::MathConstants<double>::twoPi * 500 * (i - latency) / testRate); });
    EXPECT_GT (latency, 0);
    EXPECT_LT (largestDifference (tail (player.render (sine (500, 0.5f, 4800)), 2000), tail (delayed, 2000)), 0.002f);

    Player fast (master, 96000);
    EXPECT_EQ (master.getLatencySamples(), 0);
    EXPECT_EQ (largestDifference (fast.render (noise (2000)), noise (2000)), 0);
}

TEST (ProcessingFrame, ABypassedMasterKeepsItsReportedDelay)
{
    TestProcessor master (TestProcessor::master);
    Player player (master, 44100, 128);
    const auto latency = master.getLatencySamples();
    ASSERT_GT (latency, 0);

    const auto input = noise (512);
    auto processed = input, bypassed = input;
    processed.setSize (2, 256, true);
    bypassed.clear();
    bypassed.addFrom (0, 0, input, 0, 256, 256);
    bypassed.addFrom (1, 0, input, 1, 256, 256);

    juce::MidiBuffer noMidi;
    master.processBlock (processed, noMidi);
    EXPECT_EQ (countAllocations ([&] { master.processBlockBypassed (bypassed, noMidi); }), 0);

    // Bypassing goes on from the input that processing last took.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (bypassed.getSample (channel, i), input.getSample (channel, 256 + i - latency)) << channel << ", " << i;

    Player fast (master, 96000);
    auto unchanged = noise (256);
    master.processBlockBypassed (unchanged, noMidi);
    EXPECT_EQ (largestDifference (unchanged, noise (256)), 0) << "no latency, no delay";
}

TEST (ProcessingFrame, TakesAnyBlockWithoutAllocating)
{
    EXPECT_EQ (countAllocations ([] { juce::HeapBlock<char> (16).clear (16); }), 2);

    TestProcessor master (TestProcessor::master);
    auto unprepared = noise (64);
    juce::MidiBuffer noMidi;
    master.processBlock (unprepared, noMidi);
    EXPECT_EQ (largestDifference (unprepared, noise (64)), 0);

    Player player (master, 44100, 128);

    for (const auto numChannels : { 1, 2, 4 })
    {
        for (const auto length : { 0, 1, 31, 512 })
        {
            Audio block (numChannels, length);
            block.clear();
            player.midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 99), std::max (0, length - 1));
            EXPECT_EQ (countAllocations ([&] { player.process (block); }), 0) << numChannels << " x " << length;
        }
    }

    EXPECT_EQ (master.longestBlock, 256);
    EXPECT_EQ (master.numMidiEvents, 9);
    EXPECT_EQ (master.sharedData->recentMidi.get (master.sharedData->recentMidi.getNextIndex() - 1).getControllerValue(), 99);

    master.keyboardState.noteOn (1, 60, 1);
    player.render (noise (10));
    EXPECT_EQ (master.numMidiEvents, 10);
}

TEST (ProcessingFrame, TurnsDenormalsOffForTheBlockAndBackAfterwards)
{
    struct Recorder final : TestProcessor
    {
        void processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override
        {
            sawDenormalsOff = juce::FloatVectorOperations::areDenormalsDisabled();
            TestProcessor::processBlock_internal (block, midi);

            if (inner != nullptr)
                inner->processBlock (block, midi);
        }

        bool sawDenormalsOff = false;
        Recorder* inner = nullptr;
    };

    Recorder effect, embedded;
    effect.inner = &embedded;
    effect.prepareToPlay (testRate, 64);
    embedded.prepareToPlay (testRate, 64);
    juce::MidiBuffer noMidi;

    // As a host calls it, and as an embedding processor does, with denormals off already.
    for (const auto alreadyOff : { false, true })
    {
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (alreadyOff);
        effect.sawDenormalsOff = embedded.sawDenormalsOff = false;
        auto block = noise (64);
        effect.processBlock (block, noMidi);

        EXPECT_TRUE (effect.sawDenormalsOff) << alreadyOff;
        EXPECT_TRUE (embedded.sawDenormalsOff) << alreadyOff;
        EXPECT_EQ (juce::FloatVectorOperations::areDenormalsDisabled(), alreadyOff);
    }

    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
}

// Every processor of one host block, embedded ones too, sees the clock as it was first read in that block.
TEST (ProcessingFrame, ReadsTheClockOnceForAHostBlock)
{
    struct Stamper final : TestProcessor
    {
        void processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) override
        {
            stamps.push_back (getBlockTime());
            juce::Thread::sleep (3);

            if (inner != nullptr)
                inner->processBlock (block, midi);

            stamps.push_back (getBlockTime());
        }

        std::vector<juce::uint32> stamps;
        Stamper* inner = nullptr;
    };

    Stamper outer, embedded;
    outer.inner = &embedded;
    outer.prepareToPlay (testRate, 64);
    embedded.prepareToPlay (testRate, 64);
    juce::MidiBuffer noMidi;

    for (int block = 0; block < 2; ++block)
    {
        auto audio = noise (64);
        outer.processBlock (audio, noMidi);
    }

    ASSERT_EQ (outer.stamps.size(), 4u);
    ASSERT_EQ (embedded.stamps.size(), 4u);
    EXPECT_EQ (outer.stamps[0], outer.stamps[1]);
    EXPECT_EQ (embedded.stamps[0], outer.stamps[0]);
    EXPECT_EQ (embedded.stamps[1], outer.stamps[0]);
    EXPECT_GE (outer.stamps[2] - outer.stamps[0], 6u) << "the next block reads the clock again";

    const auto before = InternalPlugin::getBlockTime();
    juce::Thread::sleep (5);
    EXPECT_GE (InternalPlugin::getBlockTime() - before, 4u) << "outside a block the clock is read afresh";
}

TEST (ProcessingFrame, MixRampsOverFiveMillisecondsOnlyWhereItApplies)
{
    TestProcessor effect;
    effect.factor = 0;
    effect.mixParam.setParamValue (0);
    Player player (effect);
    EXPECT_EQ (peakOf (player.render (constant (1, 100))), 0);

    effect.appliesOwnMix = true;
    const auto ramp = player.render (constant (1, 480), 48);
    EXPECT_NEAR (ramp.getSample (0, 120), 0.5f, 1e-4);
    EXPECT_EQ (ramp.getSample (1, 240), 1);

    effect.mixParam.setParamValue (100);
    effect.enabledParam.setParamValue (0);
    EXPECT_EQ (lastSample (player.render (constant (1, 480))), 1);
}

// An owner that mixes its embedded processor after each block finds the dry signal of that block kept for it, and only then.
TEST (ProcessingFrame, KeepsTheDryBlockForAnOwnerThatMixes)
{
    TestProcessor stage;
    stage.factor = 0.5f;
    stage.mixParam.setParamValue (50);
    Player player (stage);

    const auto mixedByOwner = [&] (float level)
    {
        juce::MidiBuffer noMidi;
        auto block = constant (level, 480);
        stage.processBlock (block, noMidi);
        stage.mixToBuffer (block);
        return lastSample (block);
    };

    stage.isMixedByOwner = true;
    mixedByOwner (1);
    EXPECT_EQ (mixedByOwner (1), 0.75f);
    EXPECT_EQ (mixedByOwner (0.5f), 0.375f) << "the dry signal of this block, not the one before";

    stage.isMixedByOwner = false;
    EXPECT_EQ (mixedByOwner (1), 0.5f) << "no dry signal was kept, so the block stays as the processor left it";
}

TEST (ProcessingFrame, MasterHandsTheHostOnlyNumbersAndRecovers)
{
    TestProcessor master (TestProcessor::master);
    Player player (master);

    EXPECT_TRUE (isFinite (player.render (constant (std::numeric_limits<float>::infinity(), 600))));
    master.factor = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (isFinite (player.render (noise (600))));

    master.factor = 1;
    EXPECT_NEAR (lastSample (player.render (constant (0.5f, 600))), 0.5f, 1e-3);
}

TEST (ProcessingFrame, CountsAsAudibleTheBlocksOfSoundAndTheirDyingAwayOnly)
{
    TestProcessor master (TestProcessor::master);
    Player player (master, 48000, 512);
    const auto& frame = master.getFrame();
    const auto audible = [&] { return frame.getNumAudibleBlocks(); };

    // Silence from the first block on, as a host plays with its transport stopped, is no news.
    player.render (constant (0, 48000));
    EXPECT_EQ (audible(), 0u);

    player.render (sine (1000, 0.5f, 4800));
    const auto afterSound = audible();
    EXPECT_GT (afterSound, 0u);

    // What views show of a sound dies away over six seconds, and then silence is no news again.
    player.render (constant (0, 5 * 48000));
    EXPECT_GT (audible(), afterSound);
    player.render (constant (0, 2 * 48000));
    const auto settled = audible();
    player.render (constant (0, 48000));
    EXPECT_EQ (audible(), settled);
}

TEST (AudioNode, AppliesVolumePanAndMuteAndMetersTheResult)
{
    TestProcessor effect;
    Player player (effect);
    auto& node = effect.outputNode;
    const AudioNode::MeterReader meterReader (node);

    effect.gainParam.setParamValue (-6.0206f);
    node.panParam.setParamValue (50);
    player.render (sine (750, 1, 8192));
    EXPECT_NEAR (node.getPeakLevel (0), 0.25f, 1e-3);
    EXPECT_NEAR (node.getOutputLevel (1), 0.5f / std::sqrt (2.0f), 1e-3);
    EXPECT_NEAR (node.getOutputLevel (-1), 0.375f / std::sqrt (2.0f), 1e-3);
    EXPECT_EQ (node.getOutputLevel (2), 0);

    node.muteParam.setParamValue (1);
    const auto muting = player.render (constant (1, 1024));
    EXPECT_LT (largestStep (muting), 0.002f);
    EXPECT_EQ (peakOf (tail (muting, 512)), 0);
}

// A steady gain and the meters share one pass; each sample must still be exactly what a plain multiply gives, denormals flushed.
TEST (AudioNode, SteadyGainIsAPlainMultiplyAtAnyBlockLength)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto denormal = std::numeric_limits<float>::denorm_min() * 3;

    for (int numChannels : { 1, 2, 3 })
    {
        for (int blockLength : { 1, 7, 8, 33, 512 })
        {
            AudioNode node ("test");
            node.volumeParam.setParamValue (-7.5f);
            node.panParam.setParamValue (numChannels == 1 ? 0.0f : 40.0f);
            const auto gain = juce::Decibels::decibelsToGain (-7.5f);
            const std::array sideGains { gain * 0.6f, gain, gain };

            auto input = noise (blockLength, 0.9f, numChannels);
            input.setSample (0, blockLength / 2, denormal);
            auto output = input;
            node.processAudio (output);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < blockLength; ++i)
                {
                    const auto sideGain = sideGains[(size_t) (numChannels == 1 ? 2 : std::min (channel, 2))];
                    ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * sideGain)
                        << numChannels << " channels, block of " << blockLength << ", channel " << channel << ", sample " << i;
                }
        }
    }
}

TEST (AudioNode, MetersThePeakAndRmsOfEveryBlockLength)
{
    constexpr auto windowSamples = 2048;

    for (int blockLength : { 1, 7, 33, 512 })
    {
        for (int numChannels : { 1, 2 })
        {
            AudioNode node ("test");
            const AudioNode::MeterReader meterReader (node);

            // One window of a square wave, whose RMS is its peak, with one louder sample near its end.
            const auto total = (windowSamples + blockLength - 1) / blockLength * blockLength;
            const auto spikeAt = total - 2;

            for (int done = 0; done < total; done += blockLength)
            {
                auto block = generate (
                    blockLength, [&] (int i) { return (done + i) % 2 == 0 ? 0.5 : -0.5; }, numChannels);

                if (numChannels == 2)
                    block.applyGain (1, 0, blockLength, 0.5f);

                if (done <= spikeAt && spikeAt < done + blockLength)
                    block.setSample (0, spikeAt - done, -0.9f);

                node.processAudio (block);
            }

            const auto leftRms = (float) std::sqrt (((total - 1) * 0.25 + 0.81) / total);
            const auto right = numChannels == 2 ? std::pair { 0.25f, 0.25f } : std::pair { leftRms, 0.9f };
            EXPECT_NEAR (node.getOutputLevel (0), leftRms, 1e-5f) << blockLength;
            EXPECT_NEAR (node.getOutputLevel (1), right.first, 1e-5f) << blockLength;
            EXPECT_EQ (node.getPeakLevel (0), 0.9f) << blockLength;
            EXPECT_EQ (node.getPeakLevel (1), right.second) << blockLength;
        }
    }
}

// The display sees the newest samples from the moment it starts to read, and a node that nobody watches leaves its queue alone.
TEST (AudioNode, FeedsItsDisplayOnlyWhileADisplayReads)
{
    AudioNode node ("test");
    auto& queue = *node.displayQueue;
    auto block = noise (64, 0.5f, 2);

    node.processAudio (block);
    EXPECT_EQ (queue.getNumReady(), 0);

    std::array<float, 64> shown {};
    {
        const AudioNode::DisplayReader reader (node);
        auto scaled = block;
        node.processAudio (scaled);
        ASSERT_EQ (queue.readFrom (shown.data(), (int) shown.size()), 64);

        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (shown[(size_t) i], scaled.getSample (0, i)) << i;

        node.processAudio (scaled);
    }

    node.processAudio (block);
    EXPECT_EQ (queue.getNumReady(), 64) << "the second block while it was read, and nothing after";

    const AudioNode::DisplayReader later (node);
    EXPECT_EQ (queue.getNumReady(), 0) << "a new reader starts afresh";
}

// The meters count only while a view shows them, and a view that comes along sees only what passed since.
TEST (AudioNode, MetersOnlyWhileAViewReadsAndStartsAfresh)
{
    constexpr auto windowSamples = 2048;
    AudioNode node ("test");
    node.volumeParam.setParamValue (-6.0206f);
    const auto loud = constant (0.8f, windowSamples - 100);
    const auto quiet = constant (0.2f, windowSamples);

    const auto scaledAlike = [&] (const Audio& input)
    {
        auto unwatched = input, watched = input;
        AudioNode other ("other");
        other.volumeParam.setParamValue (-6.0206f);
        const AudioNode::MeterReader reader (other);
        node.processAudio (unwatched);
        other.processAudio (watched);
        return largestDifference (unwatched, watched) == 0;
    };

    {
        const AudioNode::MeterReader reader (node);
        auto block = loud;
        node.processAudio (block);
        EXPECT_EQ (node.getPeakLevel (0), 0) << "the window is not full yet";
    }

    EXPECT_TRUE (scaledAlike (loud)) << "unwatched, the node still scales";
    EXPECT_EQ (node.getPeakLevel (0), 0);
    EXPECT_EQ (node.getOutputLevel (-1), 0);

    const AudioNode::MeterReader later (node);
    auto block = quiet;
    node.processAudio (block);
    EXPECT_NEAR (node.getPeakLevel (0), 0.1f, 1e-6f) << "nothing of the loud blocks counts";
    EXPECT_NEAR (node.getOutputLevel (1), 0.1f, 1e-6f);
}

// At unity with nobody watching a node leaves its blocks alone, until a setting moves or a view comes along.
TEST (AudioNode, WakesFromRestForAMoveOrAView)
{
    AudioNode node ("test");
    const auto input = constant (0.5f, 2048);
    const auto pass = [&]
    {
        auto block = input;
        node.processAudio (block);
        return block;
    };

    EXPECT_EQ (largestDifference (pass(), input), 0);
    EXPECT_EQ (largestDifference (pass(), input), 0);

    node.volumeParam.setParamValue (-6.0206f);
    const auto moving = pass();
    EXPECT_EQ (moving.getSample (0, 0), 0.5f) << "the move ramps from where the node rested";
    EXPECT_NEAR (lastSample (moving), 0.25f, 1e-3f);
    EXPECT_NEAR (lastSample (pass()), 0.25f, 1e-6f);

    node.volumeParam.setParamValue (0);
    EXPECT_NEAR (lastSample (pass()), 0.5f, 1e-3f);
    EXPECT_EQ (largestDifference (pass(), input), 0);

    // Through a parameter that shares its value, as a processor's "Gain" does with its output node's volume, and for the mute.
    MidiParam link ("Link", node.volumeParam);
    link.setParamValue (-6.0206f);
    pass();
    EXPECT_NEAR (lastSample (pass()), 0.25f, 1e-6f);
    link.setParamValue (0);
    pass();
    EXPECT_EQ (largestDifference (pass(), input), 0);
    node.muteParam.setParamValue (1);
    pass();
    EXPECT_EQ (lastSample (pass()), 0);
    node.muteParam.setParamValue (0);
    pass();
    EXPECT_EQ (largestDifference (pass(), input), 0);

    const AudioNode::MeterReader reader (node);
    pass();
    EXPECT_EQ (node.getPeakLevel (1), 0.5f);
}

// A view may outlive the node that it showed.
TEST (AudioNode, AMeterReaderOutlivesItsNode)
{
    auto node = std::make_unique<AudioNode> ("test");
    const AudioNode::MeterReader reader (*node);
    node.reset();
}

TEST (SimpleLimiter, HoldsALoudSineAtItsThresholdAndReleases)
{
    SimpleLimiter limiter;

    for (const auto& [hz, toleranceDb] : { std::pair (1000.0, 0.01), { 60.0, 0.3 } })
    {
        auto loud = sine (hz, 4, 9600);
        limiter.process (loud);
        EXPECT_NEAR (decibels (peakOf (tail (loud, 4800))), -6, toleranceDb) << hz;
    }

    auto quiet = sine (1000, 0.25f, 48000);
    limiter.process (quiet);
    EXPECT_LT (largestStep (quiet), 0.034f);
    EXPECT_EQ (largestDifference (tail (quiet, 4800), tail (sine (1000, 0.25f, 48000), 4800)), 0);
}

TEST (SimpleLimiter, HoldsALoudSineAtEachNewThreshold)
{
    SimpleLimiter limiter;

    for (const auto thresholdDb : { -6.0f, -12.0f, -3.0f })
    {
        limiter.setThreshold (thresholdDb);
        auto loud = sine (1000, 4, 9600);
        limiter.process (loud);
        EXPECT_NEAR (decibels (peakOf (tail (loud, 4800))), thresholdDb, 0.01) << thresholdDb;
    }
}

TEST (CustomPlayHead, FollowsTheHostOrRunsByItself)
{
    TestProcessor master (TestProcessor::master);
    const auto& shared = *master.sharedData;
    EXPECT_EQ (shared.getMeasureLengthSamples(), 44100);

    Player player (master, 96000);
    player.bpm = 60;
    player.ppq = 6.5;
    player.render (noise (10));
    EXPECT_EQ (shared.playHead.getCurrentBeat(), 3);
    EXPECT_EQ (shared.getMeasureLengthSamples(), 4 * 96000);

    player.bpm = 0;
    player.ppq = 0;
    player.render (noise (10));
    EXPECT_EQ (shared.getMeasureLengthSamples(), 2 * 96000);

    // Two masters take turns, and the transport still runs at its tempo.
    TestProcessor second (TestProcessor::master);
    Player secondPlayer (second, 96000);
    master.syncToHost = second.syncToHost = false;
    master.sharedData->playHead.setBpm (120);

    for (int block = 0; block < 100; ++block)
        for (auto* each : { &player, &secondPlayer })
            each->render (noise (480));

    EXPECT_NEAR (*shared.playHead.getPositionInfo().getPpqPosition(), 1, 1e-6);
}

TEST (CustomPlayHeadThreads, TwoMastersShareIt)
{
    TestProcessor first (TestProcessor::master), second (TestProcessor::master);
    Player firstPlayer (first), secondPlayer (second);
    const AudioThread other (secondPlayer);

    while (other.numBlocks < 50)
        EXPECT_TRUE (isFinite (firstPlayer.render (noise (64))));
}
} // namespace tessarel::test
