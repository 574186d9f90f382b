#pragma once

#include "dsp/filters/FilterMath.h"
#include "dsp/filters/FilterTopology.h"

namespace tessarel
{

/** What the cascades of up to eight state-variable stages share: the slope as a fractional stage count, and a
    two-rate update in which the cutoff follows every push and the costly rest every 64th.
*/
class CascadedSVF : public FilterTopology
{
public:
    void setFilterParams (float cutoffHz, float resonance, float drive, float slopeDb) final;
    void requestSlowUpdate() final { pushesUntilSlowUpdate = 0; }
    float getMagnitudeForFrequency (float frequencyHz) const override;

protected:
    static constexpr float cutoffCeiling = 0.49f;

    /** A stage's prewarped cutoff and damping, as they are drawn. */
    virtual SvfCoefficients<double> getDrawnCoefficients (size_t stage) const = 0;

    virtual void setDrive (float /*percent*/) {}
    virtual void updateSlowCoefficients() = 0;

    /** Whether the type is a single stage whose Q comes from the slope. */
    virtual bool isSingleStagePeak() const { return type == FilterType::peak; }

    /** 1 / Q of a stage, given the factor by which resonance raises it. */
    float getStageDamping (size_t stage, float qFactor) const noexcept;

    /** A stage that has fallen out of use dies away over some slow updates, so that it can return without a click. */
    template <typename Sample>
    void decayIdleStages (PerStage<SvfStage<Sample>>& stages) const noexcept
    {
        for (auto i = layout.numActive; i < maxFilterStages; ++i)
            stages[i].scale (0.5f);
    }

    float cutoff = 1000, resonance = 0.707f;
    StageLayout layout;
    float stageGain = 1;

private:
    void layOutStages (float slopeDb);
    double getStageMagnitude (size_t stage, double prewarpedFrequency) const;

    float peakDamping = 1;
    int pushesUntilSlowUpdate = 0;
};

//==============================================================================
/** The linear cascade. Its third parameter spreads the cutoffs of the two channels by up to an octave. */
class CleanSVF : public CascadedSVF
{
public:
    CleanSVF();

    void prepare (const juce::dsp::ProcessSpec&) override;
    void reset() override;
    float processSample (float input) final;

    /** Runs both channels at once, in the lanes of one SIMD register, with the same arithmetic as processSample(). */
    void processPairBlock (FilterTopology& partner, float* samples, float* partnerSamples, size_t numSamples) final;

    CleanSVF* asCleanSVF() noexcept final { return this; }

    /** Everything that one stage runs on, side by side: a settled block reads little more than a line of it. */
    struct Stage
    {
        SvfCoefficients<float> coefficients;
        StageWeights<float> weights;
        float wet = 1; ///< the layout's, as the coefficients were computed
        SvfStage<float> state;
    };

    /** The stages that processSample() runs, for a caller that runs the stages of several filters together. */
    size_t getNumStages() const noexcept { return numRunning; }
    Stage& getStage (size_t index) noexcept { return stages[index]; }

    /** Runs two pairs of channels, one pair for each of two filters, in the four lanes of one register, with the arithmetic of
        processPairBlock() on each pair. Two cost little more than one. Does nothing, and returns false, unless all four
        models are CleanSVFs that run the same number of stages.
    */
    static bool processTwoPairsBlock (std::array<FilterTopology*, 4> models, std::array<float*, 4> channels, size_t numSamples);

    /** Each model filters its channel in a lane of its own, two or four at once, with the arithmetic of processSample(). Does
        nothing, and returns false, unless every model is there and they run the same number of stages.
    */
    template <size_t numLanes>
    static bool processLanes (const std::array<CleanSVF*, numLanes>&, const std::array<float*, numLanes>&, size_t numSamples) noexcept;

protected:
    void setDrive (float percent) override { spread = percent / 100; }
    void updateSlowCoefficients() override;
    void computeCoefficients() override;
    SvfCoefficients<double> getDrawnCoefficients (size_t stage) const override;

    virtual OutputMix getOutputMix() const { return OutputMix::forType (type); }
    virtual PerStage<float> getDampings() const;

    /** "Res" 0 to 10 peaks by about -3 to 24 dB. */
    float getResonanceQFactor() const noexcept { return layout.qFactorForPeak (2.7f * resonance - 3); }

private:
    template <size_t numStages, size_t numLanes>
    static void processStages (const std::array<CleanSVF*, numLanes>&, const std::array<float*, numLanes>&, size_t numSamples) noexcept;

    /** Copies what the stages run on from the layout. */
    void takeLayout() noexcept;

    float spread = 0, spreadFactor = 1;
    StageWeights<float> mix;

    PerStage<float> dampings {};
    std::optional<float> dampedResonance; // what the dampings were computed for

    // The layout's count as the coefficients were computed, on the line of the first stage.
    alignas (64) size_t numRunning = 0;
    PerStage<Stage> stages;
};

//==============================================================================
/** The default model, "Clean": a CleanSVF that is drawn without its spread and changes type at once. */
class LinearSVF final : public CleanSVF
{
public:
    void setFilterType (FilterType) override;

private:
    SvfCoefficients<double> getDrawnCoefficients (size_t stage) const override;
};

//==============================================================================
/** "Analog": each stage's first integrator saturates, and each is mistuned a little, differently in every instance. */
class SaturatedSVF final : public CascadedSVF
{
public:
    SaturatedSVF();

    void reset() override { stages = {}; }
    float processSample (float input) override;

private:
    void setDrive (float percent) override;
    void updateSlowCoefficients() override;
    void computeCoefficients() override;
    SvfCoefficients<double> getDrawnCoefficients (size_t stage) const override { return { g[stage], dampings[stage] }; }

    double solveBandPass (size_t stage, double input) const noexcept;

    double driveGain = 1;
    PerStage<float> tolerances {};
    PerStage<double> g {}, dampings {};
    PerStage<StageWeights<double>> weights;
    PerStage<SvfStage<double>> stages;
};

//==============================================================================
/** "Warm": linear stages, each followed by a biased waveshaper and a DC blocker. */
class SaturatedStageSVF final : public CascadedSVF
{
public:
    SaturatedStageSVF();

    void reset() override;
    float processSample (float input) override;

private:
    void setDrive (float percent) override;
    void updateSlowCoefficients() override { decayIdleStages (stages); }
    void computeCoefficients() override;
    SvfCoefficients<double> getDrawnCoefficients (size_t stage) const override { return coefficients[stage]; }

    double driveGain = 1, bias = 0, biasOffset = 0;
    PerStage<SvfCoefficients<double>> coefficients;
    PerStage<StageWeights<double>> weights;
    PerStage<SvfStage<double>> stages;
    PerStage<double> dcLevels {};
};

} // namespace tessarel
