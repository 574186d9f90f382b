#pragma once

#include "editors/EffectView.h"
#include "ui/Shine.h"

namespace tessarel
{
class EnvFollowerProcessor;

/** The follower's recent past: its envelope, growing downwards, above the level of its input. The only reader of both queues. */
class EnvGraph final : public ColorShiftingComponent
{
public:
    explicit EnvGraph (EnvFollowerProcessor* follower) : processor (*follower) {}

    void paint (juce::Graphics&) override;

    /** As painted, from what the last paint read: the level in the lower two thirds, rising from the bottom and closed along it. */
    juce::Path getLevelOutline() const;

    /** As painted: the envelope in the upper third, growing downwards. It ends with a drop to the third's bottom at the right. */
    juce::Path getEnvelopeTrace() const;

    static constexpr int historyLength = 300;

private:
    struct History
    {
        static constexpr int length = historyLength;

        void readFrom (LockFreeQueue&);

        std::array<float, length> values {};
        int writePosition = 0;
    };

    /** From the oldest value at the left to the newest at the right, with 0 and 1 at the given heights. */
    juce::Path trace (const History&, float yOfZero, float yOfOne) const;

    /** Whether the queues have brought new values, or the shine has moved with the window. */
    bool hasNewFrame();
    bool readHistories();

    EnvFollowerProcessor& processor;
    History levels, envelope;
    FrameFigures traced; ///< Both histories from their oldest values, as last read.
    juce::Point<int> shownAt;
    FrameClock clock { *this, 25,
                       [this]
                       {
                           if (! hasNewFrame())
                               return false;

                           repaint();
                           return true;
                       } };

    CachedShine shine;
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
