#pragma once

#include "style/ColorShiftingComponent.h"
#include "ui/FrameClock.h"
#include "ui/FrameFigures.h"
#include "ui/Shine.h"

namespace tessarel
{
class GlitchProcessor;

/** The glitch machine's input: the level of the two measures recorded, under the present slice and the play position.

    Those two are placed within one measure. Message thread.
*/
class StutterViewer final : public ColorShiftingComponent
{
public:
    explicit StutterViewer (GlitchProcessor*);

    void paint (juce::Graphics&) override;

private:
    float getLevelOfColumn (int x) const;
    void paintEnvelope (juce::Graphics&) const;
    void paintSlice (juce::Graphics&) const;
    void drawMark (juce::Graphics&, float x, int colourId) const;

    bool followGlitch();

    GlitchProcessor& glitch;
    FrameFigures figures;
    FrameClock clock { *this, 10, [this] { return followGlitch(); } };

    CachedShine shine;
};
} // namespace tessarel
