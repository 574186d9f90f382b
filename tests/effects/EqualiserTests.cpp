#include "dsp/FilterBand.h"
#include "effects/EvennaEQAP.h"
#include "effects/GraphicEQProcessor.h"
#include "effects/MultiBandEQProcessor.h"
#include "support/MelScale.h"
#include "tests/support/Scenes.h"
#include "tests/support/ToneResponse.h"

#include <gtest/gtest.h>

namespace tessarel::test
{
namespace
{
constexpr double cdRate = 44100;

void expectResponse (Player& player, std::initializer_list<std::pair<double, double>> hzAndDb, double toleranceDb = 0.1)
{
    for (const auto& [hz, gainDb] : hzAndDb)
        EXPECT_NEAR (measureGainDb (player, { .frequencyHz = hz, .sampleRate = cdRate }), gainDb, toleranceDb) << hz << " Hz";
}
} // namespace

TEST (FilterBand, PassesAudioUntilDesignedThenGlidesUpFromSilence)
{
    FilterBand band;
    band.numStages = 4;

    auto audio = noise (600);
    band.rebuildFilterCascades (0, 1000, 1, 4);
    band.process (audio);
    EXPECT_EQ (largestDifference (audio, noise (600)), 0);

    band.rebuildFilterCascades (float (testRate), 1000, 1, 4);
    band.process (audio);
    EXPECT_LT (audio.getMagnitude (0, 40), 0.001f);
    EXPECT_NEAR (measureGain ([&] (Audio& tone) { band.process (tone); }, {}), 4, 0.01);
    EXPECT_NEAR (measureGain ([&] (Audio& tone) { band.process_phaseOnly (tone); }, {}), 1, 0.01);
}

TEST (FilterBand, RunsAnotherNumberOfStagesAtOnceOnTheDesignItHasAndFiltersAMonoBufferOnItsOneChannel)
{
    FilterBand band;
    band.numStages = 2;
    band.rebuildFilterCascades (float (testRate), 1000, 1, 4);

    const auto gainOf = [&] (int numChannels)
    {
        return measureGain (
            [&] (Audio& tone)
            {
                juce::AudioBuffer<float> channels (tone.getArrayOfWritePointers(), numChannels, tone.getNumSamples());
                band.process (channels);
            },
            {});
    };

    EXPECT_NEAR (gainOf (2), 4, 0.01);

    // Each section keeps the square root of 4 that it was designed with.
    band.numStages = 4;
    EXPECT_NEAR (gainOf (2), 16, 0.05);
    EXPECT_NEAR (gainOf (1), 16, 0.05);
}

//==============================================================================
TEST (MultiBandEQ, FadesInToItsKnownResponseAndFollowsItsControls)
{
    MultiBandEQProcessor eq;
    Player player (eq, cdRate);

    EXPECT_LT (player.render (constant (1, 512)).getMagnitude (0, 4), 0.02f);
    expectResponse (player, { { 50, -0.6 }, { 200, -17.5 }, { 1264.9, -11.9 }, { 8000, -18.3 } });

    for (const auto band : { eq.low, eq.mid, eq.midHi, eq.hi })
        eq.param (band).setParamValue (band == eq.mid ? 6 : -80);

    expectResponse (player, { { 500, 5.8 }, { 20, -34 }, { 10000, -33 } }, 0.5);

    eq.param (eq.freqLo).setParamValue (50);
    expectResponse (player, { { 50, 3 } });
}

TEST (MultiBandEQ, FiltersAMonoBlockAsItsLeftChannel)
{
    MultiBandEQProcessor stereo, mono;
    Player stereoPlayer (stereo, cdRate), monoPlayer (mono, cdRate);

    for (const auto hz : { 200.0, 1264.9 })
    {
        const Tone tone { .frequencyHz = hz, .sampleRate = cdRate };
        const auto monoGain = measureGain (
            [&] (Audio& audio)
            {
                juce::AudioBuffer<float> left (audio.getArrayOfWritePointers(), 1, audio.getNumSamples());
                monoPlayer.process (left);
            },
            tone);

        EXPECT_NEAR (monoGain, measureGain ([&] (Audio& audio) { stereoPlayer.process (audio); }, tone), 1e-5) << hz;
    }
}

//==============================================================================
TEST (GraphicEQ, NamesItsBandsAsScenesKnowThem)
{
    GraphicEQProcessor eq;
    ASSERT_EQ (eq.getNumParams(), 33);

    for (int band = 0;
         const auto edgeHz : { 21,   25,   34,   47,   65,   88,   118,  155,  199,  253,  317,  394,  485,   595,   725,  881,
                               1068, 1294, 1567, 1899, 2305, 2804, 3421, 4189, 5150, 6362, 7901, 9869, 12404, 15695, 20000 })
    {
        const auto& gain = eq.param (eq.firstGain + band);
        EXPECT_EQ (gain.getName(), juce::String (band++) + "Band " + juce::String (edgeHz));
        EXPECT_EQ (gain.getDisplayName(), "Freq " + juce::String (edgeHz));
        EXPECT_EQ (gain.getUnskewedValue(), 0);
    }
}

TEST (GraphicEQ, PassesOneBandAloneAndFollowsQ)
{
    GraphicEQProcessor eq;
    Player player (eq, cdRate);
    expectResponse (player, { { 1000, 3 } }, 0.5);

    for (int band = 0; band < eq.numBands; ++band)
        eq.setGain (band, -100);

    EXPECT_EQ (peakOf (tail (player.render (noise (1000)), 500)), 0);

    eq.setGain (15, 0);
    expectResponse (player, { { 800, -4.5 }, { 100, -34.4 }, { 6400, -35.7 } });

    eq.param (eq.q).setParamValue (4);
    EXPECT_GT (measureGainDb (player, { .frequencyHz = 800, .sampleRate = cdRate }), 15);
}

//==============================================================================
namespace
{
struct Evenna : testing::Test
{
    using enum EvennaEQAP::BandParam;

    MidiParam& bandParam (int band, EvennaEQAP::BandParam which) { return eq.param (EvennaEQAP::paramIndex (band, which)); }

    /** Leaves only the first band, as a peak at 1 kHz. */
    void keepOnePeak (float boostDb)
    {
        for (auto& band : std::span (eq.bands).subspan (1))
            band.set = false;

        eq.setBandType (0, FilterType::peak);
        bandParam (0, freq).setParamValue (1000);
        bandParam (0, res).setParamValue (boostDb);
        bandParam (0, drive).setParamValue (0);
    }

    juce::Rectangle<float> curveBounds (int band, int numPoints = 500)
    {
        eq.refreshResponseCurves (numPoints);
        return eq.getFreqResponse (band).getBounds();
    }

    EvennaEQAP eq;
    Player player { eq };
};
} // namespace

TEST_F (Evenna, StartsWithFourGentlePeaks)
{
    for (int band = 0; const auto hz : { 94.4, 429.0, 1452.2, 4940.2, 800.0 })
        EXPECT_NEAR (bandParam (band++, freq).getParamValue(), hz, 0.11);

    // Its own 2 dB and its neighbours' skirts.
    const auto gainDb = measureGainDb (player, { .frequencyHz = 429 });
    EXPECT_GT (gainDb, 2);
    EXPECT_LT (gainDb, 3);
}

TEST_F (Evenna, DescribesItsBandsByTheirModelFromTheStartSoThatALoadMovesNoAutomation)
{
    EXPECT_EQ (bandParam (5, res).getDisplayName(), "Boost");
    EXPECT_EQ (bandParam (5, res).getCurrentRange(), juce::Range (-24.0f, 24.0f));

    EvennaEQAP restored;
    copyState (eq, restored);

    for (int index = 0; index < eq.getNumParams(); ++index)
        for (const auto position : { 0.0f, 0.3f, 0.5f, 0.9f })
            EXPECT_EQ (restored.param (index).convertFrom0to1 (position), eq.param (index).convertFrom0to1 (position))
                << eq.param (index).getName() << " at " << position;
}

TEST_F (Evenna, BoostsTheChannelsItIsRoutedToAndThenScalesAndLimits)
{
    keepOnePeak (12);

    for (const auto& [useLeft, useRight] : { std::pair (true, true), { true, false }, { false, true } })
    {
        eq.bands[0].use_L = useLeft;
        eq.bands[0].use_R = useRight;
        EXPECT_NEAR (measureGainDb (player, { .channel = 0 }), useLeft ? 12 : 0, 0.02);
        EXPECT_NEAR (measureGainDb (player, { .channel = 1 }), useRight ? 12 : 0, 0.02);
    }

    eq.bands[0].enabled = false;
    EXPECT_NEAR (measureGainDb (player, { .amplitude = 1 }), -6, 0.2);

    eq.param (eq.postGain).setParamValue (-12);
    EXPECT_NEAR (measureGainDb (player, {}), -12, 0.01);
}

// However a band's parameter moves between blocks, the next block hears it; and a filter given a cutoff of its own, as the graph
// gives a band that it places, is back on its band's "Freq" in the next block.
TEST_F (Evenna, HearsItsBandsParametersHoweverTheyMove)
{
    keepOnePeak (12);
    EXPECT_NEAR (measureGainDb (player, {}), 12, 0.02);

    bandParam (0, res).setValue (bandParam (0, res).convertTo0to1 (-6));
    EXPECT_NEAR (measureGainDb (player, {}), -6, 0.02);

    bandParam (0, freq).setParamValue (4000);
    EXPECT_NEAR (measureGainDb (player, { .frequencyHz = 4000 }), -6, 0.02);

    eq.bands[0].setCutoff (1000);
    EXPECT_NEAR (measureGainDb (player, { .frequencyHz = 4000 }), -6, 0.02);
}

TEST_F (Evenna, RestoresModelsRoutingNegativeBoostsAndChosenRanges)
{
    keepOnePeak (-9);
    eq.setBandTopology (0, FilterTopologyType::ladder);
    eq.bands[0].use_R = false;
    bandParam (0, res).setRange (-12, 3);

    EvennaEQAP restored;
    copyState (eq, restored, [] (juce::ValueTree scene) { scene.setProperty ("filterType3", 8, nullptr); });

    EXPECT_EQ (restored.bands[0].getTopology(), FilterTopologyType::ladder);
    EXPECT_TRUE (restored.bands[0].set && restored.bands[0].use_L && ! restored.bands[0].use_R && ! restored.bands[1].set);
    EXPECT_EQ (restored.bands[3].getFilterType(), FilterType::peak);

    const auto &boost = restored.param (eq.paramIndex (0, res)), &untouchedBoost = restored.param (eq.paramIndex (1, res));
    EXPECT_EQ (boost.getParamValue(), -9);
    EXPECT_EQ (boost.getDisplayName(), "Boost");
    EXPECT_EQ (boost.getCurrentRange(), juce::Range (-12.0f, 3.0f));
    EXPECT_EQ (untouchedBoost.getCurrentRange(), juce::Range (-24.0f, 24.0f));
    EXPECT_EQ (untouchedBoost.getParamValue(), 2);
}

TEST_F (Evenna, DrawsWhatIsHeard)
{
    keepOnePeak (12);
    EXPECT_EQ (curveBounds (-1, 100).getRight(), 249);
    EXPECT_EQ (curveBounds (-1, 5000).getRight(), 999);
    EXPECT_NEAR (curveBounds (-1).getBottom(), 12, 0.05);
    EXPECT_EQ (curveBounds (0).getY(), -24);
    EXPECT_TRUE (eq.getFreqResponse (1).isEmpty());

    bandParam (0, res).setParamValue (6);
    EXPECT_NEAR (curveBounds (-1).getBottom(), 6, 0.05);

    eq.bands[0].use_R = false;
    EXPECT_EQ (curveBounds (-1).getHeight(), 0);
    EXPECT_NEAR (curveBounds (0).getBottom(), 6, 0.05);

    eq.bands[0].enabled = false;
    EXPECT_TRUE (curveBounds (0).isEmpty());
}

TEST_F (Evenna, RisesFromSilenceInItsFirstBlockAndThenPassesAtUnity)
{
    eq.loadDefaultPreset = false;
    eq.limiter.setEnabled (false);

    for (auto& band : eq.bands)
        band.set = false;

    const auto output = player.render (constant (0.5f, 1024), 512);
    EXPECT_EQ (output.getSample (0, 0), 0);
    EXPECT_FLOAT_EQ (output.getSample (1, 256), 0.25f);

    for (int i = 512; i < output.getNumSamples(); ++i)
        ASSERT_FLOAT_EQ (output.getSample (0, i), 0.5f) << i;
}

TEST_F (Evenna, ShowsItsViewsTheInputTheOutputAndWhatItDidToIt)
{
    constexpr int numBands = 128;
    eq.loadDefaultPreset = false;
    eq.limiter.setEnabled (false);
    keepOnePeak (12);

    // A view's first question opens the flow.
    for (auto* analyser : { &eq.inputAnalyser, &eq.outputAnalyser })
        analyser->getMelSpectrum (numBands, true);

    eq.differenceAnalyser.getMelDiffSpec (numBands);
    player.render (noise (20000, 0.1f));

    const auto bandOf = [] (float hz) { return size_t (std::round (AudioSpectrumMel.convertTo0to1 (hz) * numBands)); };
    const auto differences = eq.differenceAnalyser.getMelDiffSpec (numBands);
    const auto inputBands = eq.inputAnalyser.getMelSpectrum (numBands, true);
    const auto outputBands = eq.outputAnalyser.getMelSpectrum (numBands, true);

    for (const auto& [hz, gainDb] : { std::pair (1000.0f, 12.0f), { 100.0f, 0.0f }, { 10000.0f, 0.0f } })
    {
        const auto band = bandOf (hz);
        EXPECT_NEAR (differences[band], gainDb, 0.5) << hz << " Hz";
        EXPECT_NEAR (20 * (outputBands[band] - inputBands[band]), gainDb, 0.5) << hz << " Hz";
    }

    for (const auto* analyser : { &eq.inputAnalyser, &eq.outputAnalyser, &eq.differenceAnalyser })
        EXPECT_NE (analyser->lastBlockTime.load(), 0u);
}

TEST_F (Evenna, FindsThePeakThatFallsBetweenTwoPoints)
{
    keepOnePeak (24);
    bandParam (0, slope).setParamValue (96);
    bandParam (0, freq).setParamValue (AudioSpectrumMel.convertFrom0to1 (135.75f / 250));

    const auto drawnPeakDb = curveBounds (0, 250).getBottom();
    EXPECT_NEAR (drawnPeakDb, 24, 0.3);
    EXPECT_LT (curveBounds (-1, 250).getBottom(), drawnPeakDb - 0.3f);
}
} // namespace tessarel::test

namespace tessarel::test
{
// Bands that rest and filter both channels of a clean model run side by side, and the others one at a time. Between them they must
// filter as every band would on its own, in order: models that can run together and one that cannot, stages that fill the lanes
// unevenly, a band on one channel, a crossfade to another model, and a band whose controls are still moving.
TEST_F (Evenna, FiltersAsItsBandsWouldEachOnItsOwnInTurn)
{
    eq.loadDefaultPreset = false;
    eq.limiter.setEnabled (false);

    std::array<CreativeFilter, EvennaEQAP::numBands> alone;
    const auto pushValues = [&] (int band)
    {
        auto& filter = alone[size_t (band)];
        filter.setCutoff (bandParam (band, freq).getParamValue());
        filter.setResonance (bandParam (band, res).getParamValue());
        filter.setDrive (bandParam (band, drive).getParamValue());
        filter.setOrder (bandParam (band, slope).getParamValue());
    };

    const auto filterAlone = [&] (Audio& block)
    {
        for (int band = 0; band < EvennaEQAP::numBands; ++band)
        {
            auto& filter = alone[size_t (band)];
            const auto& heard = eq.bands[size_t (band)];

            if (! (heard.set && heard.enabled))
                continue;

            pushValues (band);

            if (juce::dsp::AudioBlock<float> channels (block); heard.use_L && heard.use_R)
                filter.process (juce::dsp::ProcessContextReplacing (channels));
            else
                filter.processMono (block.getWritePointer (heard.use_L ? 0 : 1), block.getNumSamples());
        }
    };

    const auto play = [&] (Audio input, const juce::String& context)
    {
        auto expected = input;
        player.process (input);
        filterAlone (expected);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (input.getSample (channel, i), expected.getSample (channel, i))
                    << context << ", channel " << channel << ", sample " << i;
    };

    // As the EQ made, prepared and ran its bands; the post gain reaches 1 over the silent block.
    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        alone[size_t (band)].setFilterType (FilterType::peak);
        pushValues (band);
        alone[size_t (band)].prepare ({ testRate, 512, 2 });
    }

    play (constant (0, 512), "silence");

    const auto setUp = [&] (int band, FilterType type, FilterTopologyType model, float slopeDb, float spread = 0)
    {
        for (auto* filter : { &eq.bands[size_t (band)], &alone[size_t (band)] })
        {
            filter->set = filter->enabled = true;
            filter->setFilterType (type);
            filter->setTopology (model);
        }

        eq.refreshBandParams (band);
        bandParam (band, slope).setParamValue (slopeDb);
        bandParam (band, drive).setParamValue (spread);
    };

    setUp (1, FilterType::lowPass, FilterTopologyType::cleanSVF, 30);
    setUp (4, FilterType::highPass, FilterTopologyType::linearSVF, 96, 60);
    setUp (5, FilterType::lowPass, FilterTopologyType::ladder, 24);
    setUp (6, FilterType::bandPass, FilterTopologyType::linearSVF, 24);
    setUp (7, FilterType::peak, FilterTopologyType::linearSVF, 12);
    eq.bands[8].set = true;

    for (auto* band : { &eq.bands[2], &alone[2] })
        band->use_R = false;

    for (int block = 0; const auto length : { 1, 17, 512, 333, 2, 64, 511, 512 })
    {
        // Band 1 still crosses to its new model in the first blocks; band 3 moves in the fourth, band 6 in the sixth.
        if (block == 3)
            bandParam (3, freq).setParamValue (3000);

        if (block == 5)
            bandParam (6, res).setParamValue (4);

        play (noise (length, 0.1f), "block " + juce::String (block++) + " of " + juce::String (length));
    }
}
} // namespace tessarel::test
