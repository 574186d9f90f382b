#include "editors/TransferCurve.h"

#include "effects/CompressorProcessor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr float minDb = -60, shapePower = 1.5f;
constexpr float lineThickness = 1.75f, histogramWidth = 4;

juce::Rectangle<float> circleAt (juce::Point<float> centre, float diameter)
{
    return juce::Rectangle (diameter, diameter).withCentre (centre);
}

/** Also for a NaN, which gives 0. */
float limitToUnit (float x)
{
    return x > 0 ? std::min (x, 1.0f) : 0;
}
} // namespace

std::unique_ptr<juce::Component> CompressorProcessor::createGraph()
{
    return std::make_unique<TransferCurve> (this);
}

TransferCurve::TransferCurve (CompressorProcessor* compressor) : processor (*compressor)
{
    for (auto& image : trailImages)
        image = { juce::Image::ARGB, 400, 400, true };

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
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
    if (getWidth() >= 30 && getHeight() >= 30)
        for (auto& image : trailImages)
            image = image.rescaled (getWidth(), getHeight());
}

//==============================================================================
void TransferCurve::paint (juce::Graphics& g)
{
    refreshColors();
    refreshCurve();
    paintGround (g);

    auto& previous = trailImages[trailFlip ? 1 : 0];
    composeTrail (previous, trailImages[trailFlip ? 0 : 1]);
    trailFlip = ! trailFlip;

    const auto lineColour = findColour (StyleSheet::outlineColourId);
    g.setColour (lineColour);
    g.strokePath (curvePath, juce::PathStrokeType (lineThickness));
    g.drawImage (previous, getLocalBounds().toFloat());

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

void TransferCurve::paintGround (juce::Graphics& g) const
{
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.66f));

    const auto area = getLocalBounds().toFloat();
    juce::Path belowUnity;
    belowUnity.addTriangle (area.getBottomLeft(), area.getTopRight(), area.getBottomRight());

    const auto shade = findColour (StyleSheet::outlineColourId);
    const auto fadeEnd = area.getCentre().translated (0.05f * area.getHeight(), 0.05f * area.getWidth());
    g.setGradientFill ({ shade.withAlpha (0.15f), area.getCentre(), shade.withAlpha (0.0f), fadeEnd, false });
    g.fillPath (belowUnity);
}

void TransferCurve::composeTrail (juce::Image& previous, juce::Image& next)
{
    previous.multiplyAllAlphas (0.9f);
    next.clear (next.getBounds());

    auto area = getLocalBounds().toFloat();
    juce::Graphics g (next);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (previous, juce::AffineTransform::scale (0.995f, 0.995f, area.getCentreX(), 0.9f * area.getHeight()));

    paintNewLevels (g);

    const auto accent = findColour (StyleSheet::accentColourId);
    inHistogram.paint (g, area.removeFromLeft (histogramWidth), accent);
    outHistogram.paint (g, area.removeFromRight (histogramWidth), accent);
}

void TransferCurve::paintNewLevels (juce::Graphics& g)
{
    std::array<float, 512> inLevels, outLevels;
    const auto numIn = processor.levelQueue->readToArray (inLevels, 0);
    const auto numPairs = size_t (std::min (numIn, processor.outputQueue->readToArray (outLevels, 0)));

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto thresholdY = getThresholdY();

    for (size_t i = 0; i < numPairs; ++i)
    {
        latest = { juce::Decibels::gainToDecibels (inLevels[i]), juce::Decibels::gainToDecibels (outLevels[i]) };
        inHistogram.add (latest->inDb);
        outHistogram.add (latest->outDb);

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

void TransferCurve::Histogram::add (float levelDb)
{
    for (auto& bin : bins)
        bin *= 0.97f;

    bins[size_t (float (bins.size() - 1) * (1 - get_prop_for_db (levelDb)))] = 1;
}

void TransferCurve::Histogram::paint (juce::Graphics& g, juce::Rectangle<float> strip, juce::Colour colour) const
{
    const auto colourOf = [colour] (float bin) { return colour.withAlpha (bin).withRotatedHue (0.2f * bin); };
    auto gradient = juce::ColourGradient::vertical (colourOf (bins[0]), strip.getBottom(), colourOf (0), strip.getY());

    for (size_t i = 1; i < bins.size(); ++i)
        gradient.addColour (double (i) / double (bins.size()), colourOf (bins[i]));

    g.setGradientFill (gradient);
    g.fillRect (strip);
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
