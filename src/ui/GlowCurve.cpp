#include "ui/GlowCurve.h"

#include "style/StyleSheet.h"

namespace tessarel
{
juce::Path closedTo (juce::Path curve, float baselineY)
{
    if (curve.isEmpty())
        return curve;

    const auto bounds = curve.getBounds();
    curve.lineTo (bounds.getRight(), baselineY);
    curve.lineTo (bounds.getX(), baselineY);
    curve.closeSubPath();
    return curve;
}

namespace
{
bool hasRoom (const juce::Component& graph)
{
    return graph.getWidth() >= 20 && graph.getHeight() >= 10;
}
} // namespace

void paintGlowCurve (juce::Graphics& g, const juce::Component& graph, const juce::Path& curve, float baselineY)
{
    if (! hasRoom (graph) || curve.isEmpty())
        return;

    paintGlowGround (g, graph);
    paintGlowCurveOverGround (g, graph, curve, baselineY);
}

void paintGlowGround (juce::Graphics& g, const juce::Component& graph)
{
    if (! hasRoom (graph))
        return;

    const auto ground = graph.findColour (StyleSheet::deepBackgroundColourId);
    g.setGradientFill (juce::ColourGradient::vertical (ground.withMultipliedBrightness (0.8f), ground.withMultipliedBrightness (1.2f),
                                                       graph.getLocalBounds().toFloat()));
    g.fillRect (graph.getLocalBounds());
}

void paintGlowCurveOverGround (juce::Graphics& g, const juce::Component& graph, const juce::Path& curve, float baselineY)
{
    if (! hasRoom (graph) || curve.isEmpty())
        return;

    const auto area = graph.getLocalBounds().toFloat();
    const auto ground = graph.findColour (StyleSheet::deepBackgroundColourId);
    const auto line = ground.withBrightness (std::fmod (ground.getBrightness() + 0.5f, 1.0f)).withAlpha (1.0f);
    const auto fill = line.withAlpha (0.4f).withRotatedHue (0.1f);

    const auto endsAtBottom = baselineY >= area.getHeight() - 1;
    auto fade = juce::ColourGradient::vertical (fill, endsAtBottom ? fill.withAlpha (0.0f) : fill, area);

    if (! endsAtBottom)
        fade.addColour (std::clamp (baselineY / area.getHeight(), 0.01f, 0.99f), fill.withAlpha (0.0f));

    g.setGradientFill (fade);
    g.fillPath (closedTo (curve, baselineY));

    juce::ColourGradient glow (line, area.getCentre(), line.withRotatedHue (0.2f).withAlpha (0.2f), {}, true);
    glow.addColour (0.7, line.withAlpha (0.8f));
    g.setGradientFill (glow);
    g.strokePath (curve, juce::PathStrokeType (1.5f));
}
} // namespace tessarel
