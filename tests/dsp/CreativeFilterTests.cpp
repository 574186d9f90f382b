#include "dsp/filters/CascadedSVF.h"
#include "dsp/filters/CreativeFilter.h"
#include "tests/support/Allocations.h"
#include "tests/support/ToneResponse.h"

#include <gtest/gtest.h>
#include <thread>

namespace tessarel::test
{
namespace
{
using Model = FilterTopologyType;
using Settings = std::array<float, 4>;
using enum FilterType;

constexpr double rate = 44100;
constexpr std::array allTypes { lowPass, highPass, bandPass, notch, lowShelf, highShelf, peak, lowBandHigh, lowNotchHigh, shelfPeakShelf };

struct Filter : CreativeFilter
{
    Filter (Model model, FilterType type, const Settings& values)
    {
        setTopology (model);
        setFilterType (type);
        moveTo (values);
        prepare ({ rate, 512, 2 });
    }

    void moveTo (const Settings& values)
    {
        setCutoff (values[0]);
        setResonance (values[1]);
        setDrive (values[2]);
        setOrder (values[3]);
    }

    Settings describe (float FilterTopology::ParamMeta::*field) const
    {
        return { getParamMeta (0).*field, getParamMeta (1).*field, getParamMeta (2).*field, getParamMeta (3).*field };
    }

    void run (juce::AudioBuffer<float>& buffer)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        process (juce::dsp::ProcessContextReplacing (block));
    }

    Audio runNoise (int length, float level = 0.25f)
    {
        auto audio = noise (length, level);
        run (audio);
        EXPECT_TRUE (isFinite (audio));
        return audio;
    }

    double heard (double frequencyHz, int channel = 0)
    {
        return measureGain ([this] (auto& buffer) { run (buffer); },
                            { .frequencyHz = frequencyHz, .amplitude = 0.001f, .sampleRate = rate, .channel = channel });
    }

    double heardDb (double frequencyHz) { return decibels (heard (frequencyHz)); }
    double drawn (double frequencyHz) const { return getMagnitudeForFrequency (float (frequencyHz), float (rate)); }
};

class EveryFilterModel : public testing::TestWithParam<int>
{
protected:
    const Model model { GetParam() };
};

INSTANTIATE_TEST_SUITE_P (Models, EveryFilterModel, testing::Range (0, numFilterTopologies));
} // namespace

TEST_P (EveryFilterModel, StaysBoundedInEveryCornerOfItsParameters)
{
    for (const auto type : allTypes)
    {
        const Filter described (model, type, { 1000, 1, 1, 24 });
        const auto lowest = described.describe (&FilterTopology::ParamMeta::minValue);
        const auto highest = described.describe (&FilterTopology::ParamMeta::maxValue);

        for (int corner = 0; corner < 16; ++corner)
        {
            Settings values;

            for (size_t i = 0; i < values.size(); ++i)
                values[i] = (corner >> i & 1) != 0 ? highest[i] : lowest[i];

            // The loudest of them stack the resonance of eight stages; a runaway goes far beyond.
            Filter filter (model, type, values);
            EXPECT_LT (peakOf (filter.runNoise (1500)), 1e10f) << int (type) << " at " << testing::PrintToString (values);

            for (const auto frequencyHz : { 20, 1000, 20000 })
                EXPECT_TRUE (std::isfinite (filter.drawn (frequencyHz))) << int (type) << " at " << testing::PrintToString (values);
        }
    }
}

TEST_P (EveryFilterModel, IsAudibleAtASaneLevelAndUnlikeTheOthers)
{
    const Settings values { 1500, 2, 10, 30 };
    const auto output = Filter (model, lowPass, values).runNoise (4000);

    EXPECT_GT (peakOf (output), 0.005f);
    EXPECT_LT (peakOf (output), 16);

    // These two differ only in how they are drawn.
    for (int other = 0; other < GetParam(); ++other)
        EXPECT_EQ (largestDifference (output, Filter (Model (other), lowPass, values).runNoise (4000)) == 0,
                   model == Model::linearSVF && other == 0)
            << other;
}

TEST_P (EveryFilterModel, ComesMovesAndGoesWithoutAllocatingOnTheAudioThread)
{
    Filter filter (Model::linearSVF, lowPass, { 1000, 1, 1, 24 });
    auto block = noise (600);

    for (const auto next : { model, Model::linearSVF })
    {
        filter.setTopology (next);
        filter.setFilterType (highPass);
        filter.moveTo ({ next == model ? 300.0f : 3000.0f, 2, 5, 36 });

        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (countAllocations ([&] { filter.run (block); }), 0);
    }
}

TEST_P (EveryFilterModel, IsSilentWithoutInput)
{
    EXPECT_LT (peakOf (Filter (model, lowPass, { 1000, 1, 1, 24 }).runNoise (4000, 0)), 1e-5f);
}

// The model that runs the two channels side by side must give each what it would give alone. (Some other models are not alike
// from one instance to the next, by design, so they cannot be compared so.)
TEST (FilterModels, FilterAPairOfChannelsAsTheyFilterEachAlone)
{
    // Those that run a pair side by side, and one that does not. Drive spreads the clean models' channels apart.
    for (const auto model : { Model::oberheim, Model::cleanSVF, Model::linearSVF, Model::morph, Model::biquad })
    {
        for (const auto type : { lowPass, bandPass, peak, lowShelf })
        {
            std::array<std::unique_ptr<FilterTopology>, 4> models;

            for (size_t i = 0; auto& filter : models)
            {
                filter = CreativeFilter::createTopology (model);
                filter->channelPosition = float (i++ % 2);
                filter->prepare ({ rate, 512, 1 });
                filter->setFilterType (type);
            }

            auto& [left, right, leftAlone, rightAlone] = models;
            juce::Random random (4);

            // A fractional slope blends its last stage in.
            for (const auto slopeDb : { 36.0f, 96.0f, 30.0f })
            {
                for (auto& filter : models)
                    filter->setFilterParams (1500, 3, 40, slopeDb);

                std::array<float, 2000> leftSamples, rightSamples, leftExpected, rightExpected;

                for (size_t i = 0; i < leftSamples.size(); ++i)
                {
                    leftSamples[i] = random.nextFloat() - 0.5f;
                    rightSamples[i] = 4 * random.nextFloat() - 2;
                    leftExpected[i] = leftAlone->processSample (leftSamples[i]);
                    rightExpected[i] = rightAlone->processSample (rightSamples[i]);
                }

                // Half a sample at a time, and the rest as one run.
                for (size_t i = 0; i < 700; ++i)
                    left->processPair (*right, leftSamples[i], rightSamples[i]);

                left->processPairBlock (*right, leftSamples.data() + 700, rightSamples.data() + 700, leftSamples.size() - 700);

                for (size_t i = 0; i < leftSamples.size(); ++i)
                    ASSERT_EQ (std::pair (leftSamples[i], rightSamples[i]), std::pair (leftExpected[i], rightExpected[i]))
                        << int (model) << ", type " << int (type) << ", " << slopeDb << " dB, sample " << i;
            }
        }
    }
}

// Two filters' pairs of channels in the four lanes of one register must each come out as they would alone, a channel at a time.
TEST (FilterModels, FilterTwoPairsOfChannelsInOneRegisterAsEachAlone)
{
    struct Settings
    {
        Model model;
        FilterType type;
        float cutoffHz, resonance, drive, slopeDb;
    };

    struct Case
    {
        Settings first, second;
        bool sharesLanes = true;
    };

    // Two filters that run the same number of stages: the delay's two lines as they start, three stages with a spread, a peak,
    // eight stages of a shelf; and two that cannot share the lanes.
    const std::initializer_list<Case> cases {
        { { Model::linearSVF, bandPass, 3000, 0.5f, 0.5f, 12 }, { Model::linearSVF, bandPass, 18000, 0.25f, 0.5f, 12 } },
        { { Model::cleanSVF, lowPass, 1500, 3, 40, 30 }, { Model::cleanSVF, notch, 400, 8, 0, 36 } },
        { { Model::linearSVF, peak, 1000, 12, 0, 48 }, { Model::linearSVF, lowPass, 5000, 1, 100, 12 } },
        { { Model::linearSVF, highPass, 60, 10, 0, 96 }, { Model::cleanSVF, lowShelf, 8000, -9, 20, 12 } },
        { { Model::linearSVF, lowPass, 1000, 1, 0, 24 }, { Model::linearSVF, lowPass, 1000, 1, 0, 36 }, false },
        { { Model::linearSVF, lowPass, 1000, 1, 0, 24 }, { Model::biquad, lowPass, 1000, 1, 0, 24 }, false },
    };

    for (const auto& [first, second, sharesLanes] : cases)
    {
        std::array<std::unique_ptr<FilterTopology>, 4> inStep, alone;
        std::array<std::vector<float>, 4> samples, expected;
        juce::Random random (7);

        for (size_t i = 0; i < inStep.size(); ++i)
        {
            const auto& settings = i < 2 ? first : second;

            for (auto* filters : { &inStep, &alone })
            {
                auto& filter = (*filters)[i] = CreativeFilter::createTopology (settings.model);
                filter->channelPosition = float (i % 2);
                filter->prepare ({ rate, 512, 1 });
                filter->setFilterType (settings.type);
                filter->setFilterParams (settings.cutoffHz, settings.resonance, settings.drive, settings.slopeDb);
            }

            for (int n = 0; n < 3000; ++n)
                samples[i].push_back ((i + 1) * (random.nextFloat() - 0.5f));

            std::ranges::transform (samples[i], std::back_inserter (expected[i]), [&] (float x) { return alone[i]->processSample (x); });
        }

        const auto label = [&] { return juce::String (int (first.model)) + ", type " + juce::String (int (first.type)); };

        // In runs of odd lengths.
        for (size_t done = 0; const auto length : { 1, 37, 500, 2462 })
        {
            std::array<float*, 4> channels;
            std::ranges::transform (samples, channels.begin(), [&] (auto& channel) { return channel.data() + done; });
            ASSERT_EQ (CleanSVF::processTwoPairsBlock ({ inStep[0].get(), inStep[1].get(), inStep[2].get(), inStep[3].get() }, channels,
                                                       size_t (length)),
                       sharesLanes)
                << label();
            done += size_t (length);
        }

        if (sharesLanes)
            for (size_t i = 0; i < samples.size(); ++i)
                ASSERT_EQ (samples[i], expected[i]) << label() << ", channel " << i;
    }
}

// The unheard stages beyond the slope are spared their work while they move as one. When the slope rises to make them heard, they
// must be where they would have been had they worked all along, as they are when each sample's parameters bring them level.
TEST (FilterModels, UnheardStagesAreInStepWhenTheSlopeRises)
{
    const auto once = CreativeFilter::createTopology (Model::oberheim), everySample = CreativeFilter::createTopology (Model::oberheim);

    for (auto* filter : { once.get(), everySample.get() })
    {
        filter->prepare ({ rate, 512, 1 });
        filter->setFilterType (lowPass);
    }

    juce::Random random (3);

    for (const auto slopeDb : { 24.0f, 96.0f })
    {
        once->setFilterParams (2000, 2, 30, slopeDb);

        for (int i = 0; i < 3000; ++i)
        {
            const auto input = random.nextFloat() - 0.5f;
            everySample->setFilterParams (2000, 2, 30, slopeDb);
            ASSERT_EQ (once->processSample (input), everySample->processSample (input)) << slopeDb << " dB, sample " << i;
        }
    }
}

TEST (FilterModels, HaveTheirKnownGains)
{
    struct Case
    {
        Model model;
        FilterType type;
        Settings values;
        double frequencyHz, gainDb;
    };

    for (const auto& c : std::initializer_list<Case> {
             { Model::linearSVF, lowPass, { 1000, 0.707f, 0, 12 }, 1000, -1.09 },
             { Model::linearSVF, lowPass, { 1000, 0.707f, 0, 12 }, 2000, -11.6 },
             { Model::linearSVF, lowPass, { 1000, 0.707f, 0, 24 }, 2000, -23.5 },
             { Model::linearSVF, lowPass, { 1000, 0.707f, 0, 48 }, 2000, -47.7 },
             { Model::linearSVF, highPass, { 1000, 10, 0, 24 }, 1000, 24 },
             { Model::linearSVF, bandPass, { 1000, 10, 0, 24 }, 1000, 0 },
             { Model::linearSVF, peak, { 1000, 12, 0, 24 }, 1000, 12 },
             { Model::linearSVF, lowShelf, { 5000, -9, 0, 12 }, 50, -9 },
             { Model::cleanSVF, lowPass, { 1000, 10, 100, 12 }, 707.1, 24 },
             { Model::saturatedStageSVF, highShelf, { 100, 6, 0, 96 }, 10000, 6 + decibels (0.98) },
             { Model::unifiedSVF, lowPass, { 5000, 0.707f, 0, 24 }, 50, decibels (1 / 1.2) }, // its least feedback, 0.2
             { Model::korg35, highPass, { 10000, 0.01f, 0, 12 }, 50, decibels (0.98 / 0.4649) },
             { Model::biquad, lowPass, { 1000, 0.707f, 1, 4 }, 50, 24 },
             { Model::biquad, lowPass, { 1000, 2, 1, 8 }, 1000, 24 },
             { Model::biquad, lowShelf, { 5000, 0.707f, 0.75f, 4 }, 50, 12 },
             { Model::sallenKey, lowPass, { 1000, 0.707f, 0, 50 }, 1000, decibels (5.5 * 0.707) },
             { Model::multiPeak, notch, { 1000, 0.707f, 1, 12 }, 440, decibels (0.87) },
             { Model::combResonator, lowPass, { 440, 19, 1, 10 }, 446, decibels (1 / (1 - 0.9488)) }, // its DC blocker tunes it sharp
             { Model::ladder, lowPass, { 1000, 5, 0, 48 }, 100, decibels (0.75 * 0.52) },
             { Model::modernLadder, lowPass, { 1000, 5, 0, 48 }, 50, decibels (0.75) },
             { Model::ladder, shelfPeakShelf, { 1000, 24, 50, 50 }, 1000, 0 },
             { Model::metamorph, lowBandHigh, { 100, 0.01f, 0, 12 }, 25, 0 },
             { Model::metamorph, lowBandHigh, { 5000, 0.01f, 0, 12 }, 18000, 0 },
             { Model::morph, lowNotchHigh, { 1000, 1, 0, 12 }, 15000, 0 },
             { Model::morph, lowNotchHigh, { 1000, 1, 100, 12 }, 50, 0 },
             { Model::morph, shelfPeakShelf, { 1000, 6, 50, 96 }, 1000, 6 },
             { Model::metamorph, lowBandHigh, { 800, 0.01f, 0, 12 }, 25, decibels (0.5) },
             { Model::metamorph, lowBandHigh, { 800, 0.01f, 0, 12 }, 18000, decibels (0.5) },
             { Model::skewedMirror, peak, { 800, 10, 0, 12 }, 800, 24 },
             { Model::skewedMirror, peak, { 800, 0, 0, 12 }, 800, -24.5 } })
        EXPECT_NEAR (Filter (c.model, c.type, c.values).heardDb (c.frequencyHz), c.gainDb, 0.3)
            << int (c.model) << ' ' << int (c.type) << ' ' << testing::PrintToString (c.values);
}

TEST (FilterModels, AreDrawnAsTheyAreHeard)
{
    struct Case
    {
        Model model;
        Settings values;
        std::vector<FilterType> types;
        double level = 1;
    };

    for (const auto& c :
         std::initializer_list<Case> { { Model::linearSVF, { 700, 4, 0, 30 }, { lowPass, highPass, notch, lowShelf, highShelf, peak } },
                                       { Model::mirrorSVF, { 300, 4, 20, 18 }, { lowPass, bandPass, notch, highShelf, peak } },
                                       { Model::skewedMirror, { 300, 7, 20, 18 }, { highPass, lowShelf } },
                                       { Model::metamorph, { 700, 4, 0, 24 }, { bandPass, lowBandHigh, lowNotchHigh } },
                                       { Model::biquad, { 700, 2, 0.7f, 2 }, { highPass, bandPass, notch, peak } },
                                       { Model::sallenKey, { 700, 2, 0, 0 }, { lowPass, highPass, bandPass, notch } },
                                       { Model::oberheim, { 700, 2, 0, 24 }, { lowPass, highPass, bandPass }, 0.75 * 0.75 },
                                       { Model::modernLadder, { 700, 8, 0, 48 }, { lowPass, highPass, bandPass }, 0.75 } })
    {
        for (const auto type : c.types)
        {
            Filter filter (c.model, type, c.values);

            for (const auto frequencyHz : { 400, 1500 })
                EXPECT_NEAR (filter.heard (frequencyHz) / filter.drawn (frequencyHz), c.level, 0.02) << int (c.model) << ' ' << int (type);
        }
    }
}

TEST (FilterModels, ResonateWhereTheyAreTuned)
{
    const auto expectPeaks = [] (Model model, FilterType type, const Settings& values, std::initializer_list<double> peaksHz)
    {
        Filter filter (model, type, values);

        for (const auto hz : peaksHz)
            EXPECT_GT (filter.heard (hz), 1.2 * std::max (filter.heard (hz * 0.92), filter.heard (hz * 1.08))) << int (model) << ' ' << hz;
    };

    expectPeaks (Model::multiPeak, bandPass, { 1000, 20, 1, 12 }, { 1000, 1250, 1500, 2000 });
    expectPeaks (Model::formant, lowPass, { 1000, 10, 1, 12 }, { 300, 870, 2600, 3800 });
    expectPeaks (Model::formant, lowPass, { 1000, 10, 1, 2.5f }, { 425, 1400, 2600, 3800 }); // between the third vowel and the fourth
    expectPeaks (Model::formant, lowPass, { 2000, 10, 1, 12 }, { 600, 1740, 5200, 7600 });
    expectPeaks (Model::mirrorSVF, lowPass, { 200, 10, 0, 12 }, { 200, 2800 });
    expectPeaks (Model::advancedComb, lowPass, { 10000, 95, 1, 5 }, { 374, 742 });
}

TEST (FilterModels, CombsDecayAndSurviveTheValuesOfOtherModels)
{
    Filter cutting (Model::advancedComb, peak, { 1000, 66, -6, 5 });
    cutting.runNoise (4000);
    cutting.runNoise (40000, 0);
    EXPECT_LT (peakOf (cutting.runNoise (1000, 0)), 1e-4f);

    Filter shapeless (Model::advancedComb, lowPass, { 1000, 66, 0, 5 });
    shapeless.runNoise (1000);
    shapeless.setDrive (1);
    EXPECT_GT (shapeless.heard (370), 0.5);

    // A period of under two samples, at full feedback.
    Filter shortest (Model::combResonator, lowPass, { 20000, 20, 1, 100 });
    shortest.runNoise (4000);
    shortest.runNoise (100000, 0);
    EXPECT_LT (peakOf (shortest.runNoise (1000, 0)), 1e-4f);
    EXPECT_GT (peakOf (shortest.runNoise (1000)), 0.1f);
}

//==============================================================================
TEST (CreativeFilter, ReachesSlowParametersExactly)
{
    Filter filter (Model::linearSVF, peak, { 1000, 0, 0, 24 });

    for (const auto boostDb : { 12.0f, 12.5f, -3.0f })
    {
        filter.setResonance (boostDb);
        EXPECT_NEAR (filter.heardDb (1000), boostDb, 0.02);
    }

    filter.setFilterType (lowPass);
    filter.moveTo ({ 1000, 10, 100, 12 });
    EXPECT_NEAR (filter.heard (1414.2, 1), filter.heard (707.1, 0), 0.2);
    EXPECT_NEAR (filter.heardDb (707.1), 24, 0.1);
}

TEST (CreativeFilter, RampsTheCutoffIn5MsAndTheDriveIn50)
{
    Filter filter (Model::linearSVF, lowPass, { 1000, 1, 0, 24 });

    const auto expectRampOf = [&] (int length)
    {
        filter.runNoise (length - 1);
        EXPECT_TRUE (filter.isRamping());
        filter.runNoise (1);
        EXPECT_FALSE (filter.isRamping());
    };

    filter.setCutoff (2000);
    expectRampOf (220);
    filter.setDrive (50);
    expectRampOf (2205);
}

// A parameter that is not a number, as a broken automation lane may send, leaves the filter where it was.
TEST (CreativeFilter, KeepsItsTargetsWhenGivenNoNumber)
{
    Filter filter (Model::linearSVF, lowPass, { 1000, 1, 0, 24 }), untouched (Model::linearSVF, lowPass, { 1000, 1, 0, 24 });
    filter.runNoise (300);
    untouched.runNoise (300);

    filter.moveTo ({ std::nanf (""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf ("") });
    EXPECT_FALSE (filter.isRamping());
    EXPECT_EQ (filter.getOrder(), 24);
    EXPECT_EQ (largestDifference (filter.runNoise (512), untouched.runNoise (512)), 0);
}

// The controls are read again once their count of changes moves, or once something else has moved a target, and not otherwise.
TEST (CreativeFilter, FollowsItsControlsAndReadsThemOnlyWhenTheyOrItsTargetsHaveMoved)
{
    Filter filter (Model::linearSVF, peak, { 1000, 0, 0, 12 });
    Settings controls { 3000, 6, 0, 12 };
    int numReads = 0;

    const auto follow = [&]
    {
        filter.followControls (
            [&]
            {
                ++numReads;
                return controls;
            });
    };

    const auto expectTargets = [&] (const Settings& expected, int expectedReads, const char* context)
    {
        const Filter twin (Model::linearSVF, peak, expected);

        for (const auto frequencyHz : { 20.0, 500.0, 3000.0 })
            EXPECT_EQ (filter.drawn (frequencyHz), twin.drawn (frequencyHz)) << context << " at " << frequencyHz << " Hz";

        EXPECT_EQ (numReads, expectedReads) << context;
    };

    const auto moveControls = [&] (const Settings& next)
    {
        controls = next;
        filter.getControlCounter()->fetch_add (1);
    };

    follow();
    follow();
    expectTargets ({ 3000, 6, 0, 12 }, 1, "resting controls");

    moveControls ({ 500, -6, 0, 12 });
    follow();
    follow();
    expectTargets ({ 500, -6, 0, 12 }, 2, "moved controls");

    filter.setCutoff (1000);
    follow();
    follow();
    expectTargets ({ 500, -6, 0, 12 }, 3, "a target moved elsewhere");

    // The cutoff the filter holds is the nearest it allows.
    moveControls ({ 5, -6, 0, 12 });
    follow();
    follow();
    expectTargets ({ 20, -6, 0, 12 }, 4, "a cutoff below the range");

    moveControls ({ 5, std::nanf (""), 0, 12 });
    follow();
    expectTargets ({ 20, -6, 0, 12 }, 5, "a control that is not a number");
}

// Side by side as each alone: settled on like models, while one ramps, while one crossfades, and on unlike models.
TEST (CreativeFilter, TwoInStepFilterAsEachAlone)
{
    Filter first (Model::linearSVF, bandPass, { 3000, 0.5f, 0.5f, 12 }), second (Model::linearSVF, bandPass, { 18000, 0.25f, 0.5f, 12 });
    Filter firstAlone (Model::linearSVF, bandPass, { 3000, 0.5f, 0.5f, 12 }),
        secondAlone (Model::linearSVF, bandPass, { 18000, 0.25f, 0.5f, 12 });
    auto input = noise (4097);

    const auto expectInStepOver = [&] (int length, const char* when)
    {
        Audio firstAudio (2, length), secondAudio (2, length);
        firstAudio.copyFrom (0, 0, input, 0, 0, length);
        firstAudio.copyFrom (1, 0, input, 1, 0, length);
        secondAudio.copyFrom (0, 0, input, 1, 0, length);
        secondAudio.copyFrom (1, 0, input, 0, 0, length);
        auto firstExpected = firstAudio, secondExpected = secondAudio;

        CreativeFilter::processInStep (first, juce::dsp::AudioBlock<float> (firstAudio), second,
                                       juce::dsp::AudioBlock<float> (secondAudio));
        firstAlone.run (firstExpected);
        secondAlone.run (secondExpected);

        EXPECT_EQ (largestDifference (firstAudio, firstExpected), 0) << when;
        EXPECT_EQ (largestDifference (secondAudio, secondExpected), 0) << when;
    };

    expectInStepOver (512, "settled");
    expectInStepOver (31, "settled");

    for (auto* filter : { &second, &secondAlone })
        filter->setCutoff (500);

    expectInStepOver (100, "one ramping");
    expectInStepOver (4097, "one ramping, then settled");

    for (auto* filter : { &first, &firstAlone })
        filter->setTopology (Model::oberheim);

    expectInStepOver (1, "one crossfading");
    expectInStepOver (1000, "one crossfading, then on unlike models");
}

TEST (CreativeFilter, CrossfadesToANewModelIn10Ms)
{
    const Settings values { 1000, 1, 10, 24 };
    Filter switched (Model::linearSVF, lowPass, values);
    switched.setTopology (Model::ladder);
    switched.setTopology (Model (numFilterTopologies));
    EXPECT_EQ (switched.getTopology(), Model::ladder);

    const auto output = switched.runNoise (6000);
    const auto from = Filter (Model::linearSVF, lowPass, values).runNoise (6000);
    const auto to = Filter (Model::ladder, lowPass, values).runNoise (6000);

    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (1, i), std::lerp (from.getSample (1, i), to.getSample (1, i), std::min (float (i) / 441, 1.0f)),
                     1e-5f)
            << i;
}

TEST (CreativeFilter, DoesNotBlastWhenAParameterChangesItsMeaning)
{
    Filter filter (Model::advancedComb, lowShelf, { 5000, 100, 0, 1 });
    filter.runNoise (100);
    filter.setTopology (Model::linearSVF);
    filter.moveTo ({ 5000, 24, 0, 12 });

    auto loudest = 0.0f;

    for (int block = 0; block < 20; ++block)
        loudest = std::max (loudest, peakOf (filter.runNoise (256, 0.01f)));

    EXPECT_LT (loudest, 0.2f);
}

TEST (CreativeFilter, FollowsANewSampleRate)
{
    Filter filter (Model::multiPeak, bandPass, { 1000, 20, 1, 12 });
    const auto gain = filter.heard (1000);

    filter.prepare ({ 96000, 512, 2 });
    EXPECT_NEAR (measureGain ([&] (auto& buffer) { filter.run (buffer); }, { .sampleRate = 96000 }), gain, 0.01);
}

TEST (CreativeFilter, DescribesTheModelAndTypeAskedFor)
{
    Filter filter (Model::linearSVF, lowPass, { 1000, 1, 0, 24 });

    filter.setTopology (Model::advancedComb);
    EXPECT_EQ (filter.getParamName (2), "Shape");
    filter.setFilterType (peak);
    EXPECT_EQ (filter.getParamName (2), "Boost");
    EXPECT_FALSE (filter.supportsMorphTypes());

    filter.setTopology (Model::metamorph);
    EXPECT_TRUE (filter.supportsMorphTypes());
    filter.setTopology (Model (-1));
    EXPECT_EQ (filter.getParamName (2), "Spread");
}

TEST (CreativeFilterThreads, ModelsChangeAndAreDrawnWhileAudioRuns)
{
    Filter filter (Model::linearSVF, lowPass, { 1000, 1, 1, 24 });
    std::atomic<int> numBlocks { 0 };

    std::jthread audio (
        [&] (std::stop_token stop)
        {
            for (; ! stop.stop_requested(); ++numBlocks)
                filter.runNoise (64);
        });

    for (int i = 0; i < 200 || numBlocks < 200; ++i)
    {
        filter.setTopology (Model (i % numFilterTopologies));
        filter.setFilterType (allTypes[size_t (i) % allTypes.size()]);
        filter.setCutoff (float (200 + i % 1000));
        EXPECT_TRUE (std::isfinite (filter.drawn (500)));
    }
}
} // namespace tessarel::test
