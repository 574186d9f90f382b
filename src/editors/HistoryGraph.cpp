#include "editors/HistoryGraph.h"

#include "effects/KurvalisAP.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
/** Of the gain scale's labels (HSL, 0 to 1): the other texts of the graph stand at about 0.45 on the same gutter. */
constexpr float minimumLabelLightness = 0.8f;
} // namespace

HistoryGraph::HistoryGraph (KurvalisAP* kurvalis)
    : DynamicsHistoryGraph (
        *kurvalis, *kurvalis,
        { .defaultSeparatorFraction = 0.15f, .zoomRatePerPixel = 50, .bottomMargin = 10, .gainScaleTop = 4, .minBatch = 10 }),
      processor (*kurvalis), meterReader (kurvalis->outputNode)
{
    setOpaque (true);
}

float HistoryGraph::get_Y_for_GR (float gainDb) const
{
    return getGainAreaY (juce::jlimit (0.0f, 1.0f, (60 - gainDb) / 120));
}

HistoryGraph::TraceColours HistoryGraph::getTraceColours (juce::Colour input, juce::Colour output) const
{
    const auto fill = output.withAlpha (0.5f);

    return { .pivot = 0.72f,
             .inputLine = { input.withMultipliedBrightness (0.5f).withRotatedHue (0.1f).withLightness (0.8f),
                            input.withMultipliedBrightness (0.9f).withRotatedHue (0.05f), input.withMultipliedBrightness (1.3f), input,
                            input.withMultipliedBrightness (0) },
             .outputFill = { fill.withRotatedHue (-0.02f), fill.withRotatedHue (-0.02f).withMultipliedBrightness (1.2f), fill,
                             fill.withRotatedHue (0.07f).withMultipliedBrightness (0.4f).withAlpha (0.25f),
                             findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.25f) },
             .outputLine = findColour (StyleSheet::outlineColourId).withRotatedHue (0.06f).withLightness (0.6f),
             .outputLineLowBrightness = 0.6f };
}

void HistoryGraph::shadeLevelArea (juce::ColourGradient& gradient) const
{
    const auto loudness =
        juce::jlimit (0.0f, 1.0f, 1 - juce::Decibels::gainToDecibels (processor.outputNode.getOutputLevel (-1)) / floorDb);

    gradient.addColour (0.5, findColour (StyleSheet::panelColourId)
                                 .withBrightness (0.6f)
                                 .withSaturation (0.7f)
                                 .withRotatedHue (0.1f * loudness)
                                 .withMultipliedLightness (1 + 0.3f * loudness)
                                 .withAlpha (0.66f));
}

void HistoryGraph::paintGainScale (juce::Graphics& g) const
{
    for (const auto gainDb : gridLinesDb)
        if (gainDb >= 3)
            for (const auto sign : { -1.0f, 1.0f })
                paintGridLine (g, get_Y_for_GR (sign * gainDb), gainDb > 3 ? 0.1f : 0.2f);

    // In the accent's hue, but light enough to read on the dark scale gutter even when the accent is a deep blue.
    const auto accent = findColour (StyleSheet::accentColourId).withMultipliedBrightness (1.2f);
    g.setColour (accent.withLightness (std::max (accent.getLightness(), minimumLabelLightness)));
    auto lowestTop = get_Y_for_GR (0), highestTop = lowestTop;

    for (const auto gainDb : labelsDb)
    {
        if (const auto top = get_Y_for_GR (-gainDb) - 10; top > lowestTop + labelSpacing)
            paintLabel (g, juce::String (-int (gainDb)), lowestTop = top);

        if (const auto top = get_Y_for_GR (gainDb) - 10; top > 0 && top < highestTop - labelSpacing)
            paintLabel (g, juce::String (int (gainDb)), highestTop = top);
    }
}
} // namespace tessarel
