#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** Four one-pole stages inside a saturating feedback loop, which is solved anew for every sample.

    The slope fades from the first stage's output to the fourth's. Only the fourth carries the type, so below
    48 dB every standard type is partly or wholly a low-pass.
*/
class TransistorLadder : public FilterTopology
{
public:
    void reset() final { stageStates = {}; }
    float processSample (float input) final;
    void setFilterParams (float cutoffHz, float resonanceOrBoostDb, float drivePercent, float slopeDbOrShape) final;
    float getMagnitudeForFrequency (float frequencyHz) const final;

protected:
    struct Voicing
    {
        float maxDriveGain;
        float maxFeedback;
        int maxNewtonSteps;
        double tolerance;   // an error below this ends the solver early
        bool restoresLevel; // makes up for the bass that the feedback takes away
    };

    explicit TransistorLadder (Voicing);

private:
    static constexpr size_t numPoles = 4;

    /** The signal that enters the first stage, and what leaves each of the four. */
    template <typename Signal>
    using Taps = std::array<Signal, numPoles + 1>;

    void computeCoefficients() final;
    double addNoise (double sample) noexcept;
    double solveLastStage (double input) const noexcept;

    template <typename Signal>
    Signal boost (Signal input, Signal inputLessFirstStage, const Taps<Signal>&) const noexcept;

    const Voicing voicing;
    float cutoff = 1000, driveGain = 1, feedback = 0;
    double g = 0, shape = 0, outputGain = 1;
    StageWeights<double> weights;
    std::array<double, numPoles> tapLevels {}, stageStates {};
    uint32_t noiseSeed = 987654321;
};

/** "Vintage Ladder". */
class LadderFilter final : public TransistorLadder
{
public:
    LadderFilter()
        : TransistorLadder ({ .maxDriveGain = 10, .maxFeedback = 3.75f, .maxNewtonSteps = 4, .tolerance = 0, .restoresLevel = false })
    {}
};

/** "Fat Ladder". */
class ModernLadderFilter final : public TransistorLadder
{
public:
    ModernLadderFilter()
        : TransistorLadder ({ .maxDriveGain = 20, .maxFeedback = 3, .maxNewtonSteps = 16, .tolerance = 1e-7, .restoresLevel = true })
    {}
};

} // namespace tessarel
