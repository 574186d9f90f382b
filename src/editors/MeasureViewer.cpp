#include "editors/MeasureViewer.h"

#include "effects/GrainSampler.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
MeasureViewer::MeasureViewer (GrainSampler* source) : sampler (*source)
{
    envelope.clear (envelope.getBounds(), findColour (StyleSheet::deepBackgroundColourId));
    sampler.addChangeListener (this);
}

MeasureViewer::~MeasureViewer()
{
    sampler.removeChangeListener (this);
}

void MeasureViewer::resized()
{
    if (getWidth() >= 100 && getHeight() >= 20)
        envelope = envelope.rescaled (getWidth() * 3 / 2, getHeight() * 3 / 4);
}

//==============================================================================
void MeasureViewer::followCapture()
{
    const auto length = sampler.captureBuffer.getNumSamples();
    const auto writePosition = std::min (sampler.writePosition.load(), length);
    const auto samplesPerColumn = length / envelope.getWidth();

    // The measure has become shorter.
    if (lastDrawnPosition > length)
        lastDrawnPosition = 0;

    if (writePosition == lastDrawnPosition || samplesPerColumn < 1)
        return;

    // After a wrap this call finishes the picture, and the next starts it again.
    const auto end = lastDrawnPosition > writePosition ? length : writePosition;
    const auto first = lastDrawnPosition / samplesPerColumn, last = end / samplesPerColumn;

    if (last > first)
        drawColumns (first, last, samplesPerColumn);

    lastDrawnPosition = end == length ? 0 : end;
    repaint();
}

void MeasureViewer::drawColumns (int first, int last, int samplesPerColumn)
{
    const auto ink = findColour (StyleSheet::textColourId);
    const auto stretch = envelope.getBounds().withLeft (first).withRight (last).toFloat();

    juce::ColourGradient fill;
    fill.point1 = stretch.getTopLeft();
    fill.point2 = stretch.getTopRight();
    fill.isRadial = false;

    juce::Path outline;
    outline.startNewSubPath (stretch.getX(), lastDrawnY);

    // The column at `last` is still being recorded, so each is drawn at its far edge.
    for (int column = first; column < last; ++column)
    {
        const auto rmsOf = [&] (int channel)
        { return sampler.captureBuffer.getRMSLevel (channel, column * samplesPerColumn, samplesPerColumn); };
        const auto level = std::fmin (std::midpoint (rmsOf (0), rmsOf (1)), 2.0f);
        const auto colour = ink.withMultipliedBrightness (level);

        if (column == first)
            fill.addColour (0, colour);

        fill.addColour (double (column + 1 - first) / (last - first), colour);
        lastDrawnY = level * stretch.getHeight();
        outline.lineTo (float (column + 1), lastDrawnY);
    }

    auto area = outline;
    area.lineTo (stretch.getTopRight());
    area.lineTo (stretch.getTopLeft());
    area.closeSubPath();

    juce::Graphics g (envelope);
    g.setColour (juce::Colours::black);
    g.fillRect (stretch);
    g.setGradientFill (fill);
    g.fillPath (area);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, { 1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

//==============================================================================
void MeasureViewer::paint (juce::Graphics& g)
{
    refreshColors();

    const auto area = getLocalBounds().toFloat();
    const auto toLowerHalf = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                 .getTransformToFit (envelope.getBounds().toFloat(), area.withTop (area.getCentreY()));

    g.drawImageTransformed (envelope, toLowerHalf);
    g.drawImageTransformed (envelope, toLowerHalf.followedBy (juce::AffineTransform::verticalFlip (area.getHeight())));

    if (const auto length = sampler.captureBuffer.getNumSamples(); length > 0)
        paintGrain (g, area.getWidth() / float (length));

    shine.paint (g, *this);
}

void MeasureViewer::paintGrain (juce::Graphics& g, float pixelsPerSample) const
{
    const auto height = float (getHeight()), grainStart = float (sampler.grainStart);

    g.setColour (juce::Colours::gold);
    g.drawVerticalLine (int (float (lastDrawnPosition) * pixelsPerSample), 0, height);

    g.setColour (juce::Colours::lightcyan.withAlpha (sampler.isTriggered() ? 0.7f : 0.3f));
    g.fillRect (grainStart * pixelsPerSample, 0.0f, sampler.getAbsGrainLength() * pixelsPerSample, height);
    g.drawVerticalLine (int ((grainStart + sampler.readPosition) * pixelsPerSample), 0, height);

    if (! GrainSampler::showGrid)
        return;

    g.setColour (juce::Colours::grey);
    paintGrid (g, sampler.getWinLength() * pixelsPerSample, 2, 10);
    g.setColour (juce::Colours::skyblue);
    paintGrid (g, sampler.getRelGrainLength() * pixelsPerSample, 14, 5);
}

void MeasureViewer::paintGrid (juce::Graphics& g, float spacing, float y, float height) const
{
    for (auto x = 0.0f; spacing > 4 && x < float (getWidth()); x += spacing)
        g.fillRect (x + 1, y, spacing - 2, height);
}

//==============================================================================
void MeasureViewer::mouseDown (const juce::MouseEvent& event)
{
    sampler.param (GrainSampler::enabled).updateValue (1, true);
    positionGesture.emplace (sampler.param (GrainSampler::grainPosition));
    lengthGesture.emplace (sampler.param (GrainSampler::grainLength));
    mouseDrag (event);
}

void MeasureViewer::mouseDrag (const juce::MouseEvent& event)
{
    sampler.param (GrainSampler::grainPosition).updateValue (std::clamp (float (event.x) / float (getWidth()), 0.0f, 1.0f));
    sampler.param (GrainSampler::grainLength).updateValue (std::clamp (1 - float (event.y) / float (getHeight()), 0.0f, 1.0f));
    repaint();
}

void MeasureViewer::mouseUp (const juce::MouseEvent&)
{
    if (sampler.liveParam.getParamValue() == 1)
        sampler.param (GrainSampler::enabled).updateValue (0, true);

    positionGesture.reset();
    lengthGesture.reset();
}
} // namespace tessarel
