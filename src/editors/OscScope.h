#pragma once

#include "core/AudioNode.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"
#include "ui/SyncRepaintComponent.h"

namespace tessarel
{
class InternalPlugin;

/** The last 1000 samples of a processor's left output, positive downwards, over the fading traces of earlier frames.

    It is the only reader of that display queue. Message thread.
*/
class OscScope final : public SyncRepaintComponent
{
public:
    /** Without a processor it shows only its background. */
    explicit OscScope (InternalPlugin*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    bool hasNewFrame() override;
    bool readSamples();
    juce::Path traceRing (juce::Range<float> levels) const;
    juce::ColourGradient glowFor (float peak) const;

    InternalPlugin* const processor;
    std::optional<AudioNode::DisplayReader> reading;
    juce::Image trail { juce::Image::ARGB, 500, 100, true };
    juce::Image trailBefore;     ///< As the last frame found it.
    bool isTrailSettled = false; ///< The last frame left it as it was, and so will the next, until new samples come.
    juce::Point<int> shownAt;

    std::array<float, 1000> ring {};
    size_t writePos = 0; // Also where the oldest sample is.
    FrameFigures traced; ///< The ring from its oldest sample, as last read.

    CachedShine shine;
};
} // namespace tessarel
