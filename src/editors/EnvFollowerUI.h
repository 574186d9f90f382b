#pragma once

#include "editors/EffectView.h"

namespace tessarel
{
class EnvFollowerProcessor;

/** The follower's recent past: its envelope, growing downwards, above the level of its input. The only reader of both queues. */
class EnvGraph final : public ColorShiftingComponent
{
public:
    explicit EnvGraph (EnvFollowerProcessor* follower) : processor (*follower) {}

    void paint (juce::Graphics&) override;

private:
    struct History
    {
        static constexpr int length = 300;

        void readFrom (LockFreeQueue&);

        /** From the oldest value at the left to the newest at the right, with 0 and 1 at the given heights. */
        juce::Path trace (juce::Range<float> across, float yOfZero, float yOfOne) const;

        std::array<float, length> values {};
        int writePosition = 0;
    };

    EnvFollowerProcessor& processor;
    History levels, envelope;
    FrameClock clock { *this, 25, [this] { repaint(); } };
};

/** The envelope follower's view: its graph over a row of knobs. */
class EnvFollowerUI final : public EffectView
{
public:
    explicit EnvFollowerUI (EnvFollowerProcessor*);

    void resized() override;

private:
    EnvGraph graph;
};
} // namespace tessarel
