#include "editors/OscScope.h"

#include "core/InternalPlugin.h"
#include "style/StyleSheet.h"
#include "ui/ImageOps.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr float leastFullScale = 1.4f, trailSurvival = 0.9f;
constexpr int smallestImage = 50;
} // namespace

OscScope::OscScope (InternalPlugin* source) : processor (source)
{
    if (processor != nullptr)
        reading.emplace (processor->outputNode);

    setEdgeFadeEnabled (true);
}

void OscScope::resized()
{
    if (getWidth() >= smallestImage && getHeight() >= smallestImage)
        trail = trail.rescaled (getWidth(), getHeight());
}

bool OscScope::hasNewFrame()
{
    // The shine follows the place on the screen.
    const auto position = getScreenPosition();
    const auto hasMoved = std::exchange (shownAt, position) != position;
    const auto hasNewSamples = processor != nullptr && readSamples();
    return processor != nullptr && (hasMoved || hasNewSamples || ! isTrailSettled);
}

/** Takes the samples that have come, and says whether the trace that they make differs from the last: silence after silence does
    not.
*/
bool OscScope::readSamples()
{
    writePos = (writePos + size_t (processor->outputNode.displayQueue->readToArray (ring, int (writePos)))) % ring.size();
    std::ranges::replace_if (
        ring, [] (float sample) { return ! std::isfinite (sample); }, 0.0f);

    traced.begin();

    for (size_t i = 0; i < ring.size(); ++i)
        traced.add (ring[(writePos + i) % ring.size()]);

    return traced.changed();
}

void OscScope::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (processor == nullptr)
        return;

    readSamples();
    const auto levels = juce::FloatVectorOperations::findMinAndMax (ring.data(), ring.size());

    if (trailBefore.getBounds() != trail.getBounds())
        trailBefore = juce::Image (juce::Image::ARGB, trail.getWidth(), trail.getHeight(), false);

    copyPixels (trailBefore, trail);
    multiplyAlphas (trail, trailSurvival);

    {
        juce::Graphics onTrail (trail);
        onTrail.setGradientFill (glowFor (std::clamp (levels.getEnd(), 0.0f, 1.0f)));
        onTrail.strokePath (traceRing (levels.getUnionWith ({ -leastFullScale, leastFullScale })), juce::PathStrokeType (1.1f));
    }

    isTrailSettled = hasSamePixels (trail, trailBefore);
    drawImageAt (g, trail);
    shine.paint (g, *this);
}

juce::Path OscScope::traceRing (juce::Range<float> levels) const
{
    const auto width = float (trail.getWidth()), height = float (trail.getHeight());

    const auto pointAt = [&] (size_t i)
    {
        return juce::Point (width * float (i) / float (ring.size() - 1), juce::jmap (ring[(writePos + i) % ring.size()], levels.getStart(),
                                                                                     levels.getEnd(), 0.05f * height, 0.95f * height));
    };

    juce::Path trace;
    trace.preallocateSpace (3 * int (ring.size()));
    trace.startNewSubPath (pointAt (0));

    for (size_t i = 1; i < ring.size(); ++i)
        trace.lineTo (pointAt (i));

    return trace;
}

// A louder signal is brighter, more saturated, and further round in hue.
juce::ColourGradient OscScope::glowFor (float peak) const
{
    const auto brightness = 0.5f + 0.5f * peak, saturation = 0.1f + 0.9f * peak;
    const auto centre = findColour (StyleSheet::textColourId).withRotatedHue (0.2f * peak).withBrightness (brightness);
    const auto edge = findColour (StyleSheet::backgroundColourId).withMultipliedBrightness (brightness);
    const auto middle = trail.getBounds().getCentre().toFloat();

    return { centre.withSaturation (saturation), middle, edge.withSaturation (saturation), middle.withX (0), true };
}
} // namespace tessarel
