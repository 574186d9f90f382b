#include "editors/CompHistGraph.h"

#include "effects/CompressorProcessor.h"
#include "style/StyleSheet.h"

namespace tessarel
{
CompHistGraph::CompHistGraph (CompressorProcessor* compressor)
    : DynamicsHistoryGraph (*compressor, *compressor,
                            { .defaultSeparatorFraction = 0.33f,
                              .zoomRatePerPixel = 200,
                              .bottomMargin = 4,
                              .gainScaleTop = belowButtons, // With no reduction the trace rests at the top.
                              .minBatch = 4 }),
      processor (*compressor)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setEdgeFadeEnabled (true);
}

float CompHistGraph::getThresholdDb() const
{
    return processor.param (CompressorProcessor::threshold).getParamValue();
}

bool CompHistGraph::raisesLevels() const
{
    const auto mode = processor.compressorMode.load();
    return mode == CompressorMode::CompressUp || mode == CompressorMode::ExpandUp;
}

float CompHistGraph::get_Y_for_GR (float gainDb) const
{
    const auto fullDb = std::min (1.5f * getThresholdDb(), -3.0f);
    return getGainAreaY (std::pow (juce::jlimit (0.0f, 1.0f, gainDb / fullDb), 2.0f / 3));
}

CompHistGraph::TraceColours CompHistGraph::getTraceColours (juce::Colour input, juce::Colour output) const
{
    const auto ground = findColour (StyleSheet::deepBackgroundColourId);

    const Stops lowered { output.withRotatedHue (-0.02f), output.withRotatedHue (-0.02f).withMultipliedBrightness (1.2f), output,
                          output.withRotatedHue (0.07f).withMultipliedBrightness (0.33f).withAlpha (0.5f), ground.withAlpha (0.5f) };

    const Stops raised { output.interpolatedWith (juce::Colours::white, 0.75f).withAlpha (0.6f),
                         output.withMultipliedBrightness (1.1f).withAlpha (0.5f), output.withMultipliedBrightness (0.9f).withAlpha (0.3f),
                         findColour (StyleSheet::panelColourId).withAlpha (0.4f), ground.withAlpha (0.0f) };

    return { .pivot = juce::jlimit (0.1f, 0.9f, getThresholdY() / float (std::max (getHeight(), 1))),
             .inputLine = { input.withMultipliedBrightness (0.5f), input.withMultipliedBrightness (0.9f),
                            input.withMultipliedBrightness (1.2f), input, input.withMultipliedBrightness (0) },
             .outputFill = raisesLevels() ? raised : lowered,
             .outputLine = output,
             .outputLineLowBrightness = 0.5f };
}

void CompHistGraph::shadeLevelArea (juce::ColourGradient& gradient) const
{
    const auto changeAt = [this] (float levelDb) { return processor.getGainTargetFor (juce::Decibels::decibelsToGain (levelDb)); };

    const auto accent = findColour (StyleSheet::accentColourId);
    const auto thresholdDb = getThresholdDb(), top = getSeparatorY(), bottom = float (getHeight());
    const auto raises = raisesLevels();
    const auto kneeChangeDb = juce::jlimit (1.0f, 6.0f, std::abs (changeAt (thresholdDb)));
    const auto fullChangeDb = juce::jlimit (1.0f, 60.0f, std::abs (changeAt (raises ? floorDb : 0)));

    for (auto y = top; y < bottom; y += 5)
    {
        const auto levelDb = get_dB_for_Y (int (y)), changeDb = changeAt (levelDb);
        const auto ofThreshold = thresholdDb < 0 ? std::min (std::abs (changeDb / thresholdDb), 1.0f) : 0.001f;
        const auto ofFull = std::min (std::abs (changeDb / fullChangeDb), 1.0f);
        const auto nearKnee = 1 - std::min (std::abs (changeDb - kneeChangeDb) / kneeChangeDb, 1.0f);

        const auto colour =
            (raises ? levelDb > thresholdDb : levelDb < thresholdDb)
                ? accent.withRotatedHue (-0.2f * ofFull).withMultipliedAlpha (nearKnee).withMultipliedBrightness (0.8f)
                : accent.withRotatedHue (-0.5f * ofThreshold).withMultipliedAlpha ((1 - ofFull) * (1 - std::min (2 * ofThreshold, 1.0f)));

        gradient.addColour (juce::jlimit (0.01f, 0.99f, (y - top) / (bottom - top)), colour);
    }
}

void CompHistGraph::paintUnderScales (juce::Graphics& g) const
{
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.66f));
    g.drawHorizontalLine (int (getThresholdY()), 4, float (getWidth() - 4));
}

void CompHistGraph::paintGainScale (juce::Graphics& g) const
{
    const auto scaleDb = juce::jlimit (6.0f, 60.0f, -1.5f * getThresholdDb());

    for (const auto depthDb : gridLinesDb)
        if (depthDb <= scaleDb)
            paintGridLine (g, get_Y_for_GR (-depthDb), getGridAlpha (depthDb));

    g.setColour (findColour (StyleSheet::accentColourId).withMultipliedBrightness (1.2f));
    auto lastTop = std::numeric_limits<float>::lowest();

    for (const auto depthDb : labelsDb)
        if (const auto top = get_Y_for_GR (-depthDb) - 10; depthDb < scaleDb && top > lastTop + labelSpacing)
            paintLabel (g, juce::String (int (depthDb)), lastTop = top);

    if (isMouseButtonDown())
    {
        g.setColour (findColour (StyleSheet::textColourId));
        paintLabel (g, juce::String (getThresholdDb()), getThresholdY());
    }
}

void CompHistGraph::mouseMove (const juce::MouseEvent& e)
{
    if (isOnThreshold (e))
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else
        DynamicsHistoryGraph::mouseMove (e);
}

void CompHistGraph::mouseDown (const juce::MouseEvent& e)
{
    if (isOnThreshold (e))
        thresholdDrag.emplace (processor.param (CompressorProcessor::threshold));
    else
        DynamicsHistoryGraph::mouseDown (e);
}

void CompHistGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (thresholdDrag.has_value())
        processor.param (CompressorProcessor::threshold).setParamValue (get_dB_for_Y (e.y));
    else
        DynamicsHistoryGraph::mouseDrag (e);
}

void CompHistGraph::mouseUp (const juce::MouseEvent& e)
{
    thresholdDrag.reset();
    DynamicsHistoryGraph::mouseUp (e);
}
} // namespace tessarel
