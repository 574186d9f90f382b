#include "editors/TransferCurve.h"

#include "effects/CompressorProcessor.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "support/UnitInterval.h"
#include "ui/ImageOps.h"

namespace tessarel
{
namespace
{
constexpr float minDb = -60, shapePower = 1.5f;
constexpr float lineThickness = 1.75f, histogramWidth = 4, histogramFade = 0.97f, histogramHueRotation = 0.2f;
} // namespace

std::unique_ptr<juce::Component> CompressorProcessor::createGraph()
{
    return std::make_unique<TransferCurve> (this);
}

TransferCurve::TransferCurve (CompressorProcessor* compressor) : processor (*compressor)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    restWhileNothingMoves(); // A trail that still fades is new at every frame; the audio thread fills the level queues.
}

float TransferCurve::get_prop_for_db (float levelDb)
{
    return std::pow (limitToUnit (levelDb / minDb), 1 / shapePower);
}

float TransferCurve::get_dB_for_prop (float proportion)
{
    return minDb * std::pow (limitToUnit (proportion), shapePower);
}

void TransferCurve::resized()
{
    trail.setSize (getWidth(), getHeight());

    const auto area = getLocalBounds().toFloat();
    inHistogram.setStrip (area.withWidth (histogramWidth));
    outHistogram.setStrip (area.withLeft (area.getRight() - histogramWidth));
}

//==============================================================================
bool TransferCurve::hasNewFrame()
{
    const auto hasNewLevels = readLevels();
    return addProcessorFigures (figures.begin(), processor).changed() || hasNewLevels || ! isTrailSettled;
}

void TransferCurve::paint (juce::Graphics& g)
{
    refreshColors();
    refreshCurve();
    paintGround (g);

    paintTrail();

    const auto lineColour = findColour (StyleSheet::outlineColourId);
    g.setColour (lineColour);
    g.strokePath (curvePath, juce::PathStrokeType (lineThickness));

    // The picture before the newest, as it has faded since.
    g.setOpacity (LevelTrail::fadePerFrame);
    g.drawImage (trail.getPrevious(), getLocalBounds().toFloat());

    if (latest)
        paintMarker (g, *latest);

    const auto thresholdY = getThresholdY();
    g.setColour (lineColour.withAlpha (0.66f));
    g.drawLine (histogramWidth, thresholdY, float (getWidth()) - histogramWidth, thresholdY, lineThickness);
}

void TransferCurve::refreshCurve()
{
    curvePath.clear();
    curvePath.startNewSubPath (0, float (getHeight()));

    for (int x = 0; x < getWidth(); ++x)
    {
        const auto inDb = get_dB_for_X (float (x));
        curvePath.lineTo (float (x), get_Y_for_db (inDb - processor.getGainTargetFor (juce::Decibels::decibelsToGain (inDb))));
    }
}

float TransferCurve::getThresholdY() const
{
    return get_Y_for_db (processor.param (CompressorProcessor::threshold).getParamValue());
}

void TransferCurve::paintGround (juce::Graphics& g)
{
    const auto colour = findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.66f);
    const auto shade = findColour (StyleSheet::outlineColourId);
    const auto isStale = colour != groundColour || shade != shadeColour;
    groundColour = colour;
    shadeColour = shade;

    ground.paint (g, getLocalBounds(), isStale, juce::Image::ARGB,
                  [&] (juce::Graphics& layer)
                  {
                      layer.fillAll (colour);

                      const auto area = getLocalBounds().toFloat();
                      juce::Path belowUnity;
                      belowUnity.addTriangle (area.getBottomLeft(), area.getTopRight(), area.getBottomRight());

                      const auto fadeEnd = area.getCentre().translated (0.05f * area.getHeight(), 0.05f * area.getWidth());
                      layer.setGradientFill ({ shade.withAlpha (0.15f), area.getCentre(), shade.withAlpha (0.0f), fadeEnd, false });
                      layer.fillPath (belowUnity);
                  });
}

void TransferCurve::paintTrail()
{
    juce::Graphics g (trail.advance());
    paintNewLevels (g);

    const auto accent = findColour (StyleSheet::accentColourId);
    inHistogram.paint (g, accent, histogramHueRotation);
    outHistogram.paint (g, accent, histogramHueRotation);
    isTrailSettled = hasSamePixels (trail.getNewest(), trail.getPrevious());
}

/** Takes the levels that have come, for the next paint to draw, and says whether they would change the picture. Silence after
    silence would only add the same dots where they are already, which leaves a settled trail as it was: those are dropped.
*/
bool TransferCurve::readLevels()
{
    std::array<float, maxUnpainted> inLevels, outLevels;
    const auto numIn = processor.levelQueue->readToArray (inLevels, 0);
    const auto numPairs = size_t (std::min (numIn, processor.outputQueue->readToArray (outLevels, 0)));
    auto isNew = false;

    for (size_t i = 0; i < numPairs; ++i)
    {
        const Gains pair { inLevels[i], outLevels[i] };
        isNew = isNew || ! juce::exactlyEqual (pair.in, lastRead.in) || ! juce::exactlyEqual (pair.out, lastRead.out);
        lastRead = pair;
    }

    if (numPairs == 0 || (! isNew && isTrailSettled))
        return false;

    // Should more come before a paint than a frame can draw, the oldest go.
    for (size_t i = 0; i < numPairs; ++i)
        unpainted.push_back ({ inLevels[i], outLevels[i] });

    if (unpainted.size() > maxUnpainted)
        unpainted.erase (unpainted.begin(), unpainted.end() - (std::ptrdiff_t) maxUnpainted);

    return true;
}

void TransferCurve::paintNewLevels (juce::Graphics& g)
{
    readLevels();
    const auto pairs = std::exchange (unpainted, {});
    const auto numPairs = pairs.size();

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto thresholdY = getThresholdY();

    for (size_t i = 0; i < numPairs; ++i)
    {
        latest = { juce::Decibels::gainToDecibels (pairs[i].in), juce::Decibels::gainToDecibels (pairs[i].out) };

        for (auto& [histogram, levelDb] : { std::pair (&inHistogram, latest->inDb), { &outHistogram, latest->outDb } })
        {
            histogram->fade (histogramFade);
            histogram->mark (get_prop_for_db (levelDb));
        }

        const juce::Point dot { get_X_for_db (latest->inDb), get_Y_for_db (latest->outDb) };
        const auto recency = numPairs > 1 ? float (i) / float (numPairs - 1) : 1.0f;
        g.setColour (accent.withAlpha (0.33f * (0.9f + 0.1f * recency)).withRotatedHue (0.03f * std::abs (dot.y - thresholdY) / 40));
        g.fillEllipse (circleAt (dot, 4));
    }
}

void TransferCurve::paintMarker (juce::Graphics& g, LevelPair levels) const
{
    const auto accent = findColour (StyleSheet::accentColourId);
    const auto loudness = 1 - get_prop_for_db (levels.inDb);
    const juce::Point centre { get_X_for_db (levels.inDb), get_Y_for_db (levels.outDb) };

    g.setColour (accent.withAlpha (0.5f).withRotatedHue (0.1f * loudness));
    g.fillEllipse (circleAt (centre, 7));

    // The line from the diagonal is as long as the change of gain.
    g.setColour (accent.withAlpha (1.0f).withRotatedHue (0.12f * loudness));
    g.drawEllipse (circleAt (centre, 7), 1);
    g.drawLine ({ centre.withY (get_Y_for_db (levels.inDb)), centre }, 2);
}

//==============================================================================
void TransferCurve::mouseDown (const juce::MouseEvent& event)
{
    thresholdGesture.emplace (processor.param (CompressorProcessor::threshold));
    ratioGesture.emplace (processor.param (CompressorProcessor::ratio));
    mouseDrag (event);
}

void TransferCurve::mouseDrag (const juce::MouseEvent& event)
{
    processor.param (CompressorProcessor::threshold).setParamValue (get_dB_for_Y (event.position.y));
    processor.param (CompressorProcessor::ratio).updateValue (limitToUnit (event.position.x / float (getWidth())));
}

void TransferCurve::mouseUp (const juce::MouseEvent&)
{
    thresholdGesture.reset();
    ratioGesture.reset();
}
} // namespace tessarel
