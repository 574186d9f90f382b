#include "editors/EnvFollowerUI.h"

#include "effects/EnvFollowerProcessor.h"
#include "style/StyleSheet.h"
#include "ui/GlowCurve.h"
#include "ui/Shine.h"

namespace tessarel
{
juce::Component* EnvFollowerProcessor::createNativeUI()
{
    return new EnvFollowerUI (this);
}

void EnvGraph::History::readFrom (LockFreeQueue& queue)
{
    writePosition = (writePosition + queue.readToArray (values, writePosition)) % length;
}

juce::Path EnvGraph::History::trace (juce::Range<float> across, float yOfZero, float yOfOne) const
{
    return polyline (length,
                     [&] (int i)
                     {
                         const auto value = values[size_t ((writePosition + i + 1) % length)];
                         return juce::Point (std::lerp (across.getStart(), across.getEnd(), float (i) / (length - 1)),
                                             std::lerp (yOfZero, yOfOne, value > 0 ? std::min (value, 1.0f) : 0.0f));
                     });
}

void EnvGraph::paint (juce::Graphics& g)
{
    levels.readFrom (*processor.levelQueue);
    envelope.readFrom (*processor.envelopeQueue);

    const auto third = getHeight() / 3, twoThirds = 2 * getHeight() / 3;
    const auto across = getLocalBounds().toFloat().reduced (4, 0).getHorizontalRange();
    const auto floorY = float (third + twoThirds - 8);

    const auto stroke = [&] (const juce::Path& path, int colourId, float thickness)
    {
        g.setColour (findColour (colourId).withBrightness (0.4f));
        g.strokePath (path, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    };

    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));
    stroke (closedTo (levels.trace (across, floorY, float (third)), floorY), StyleSheet::textColourId, 0.7f);
    stroke (envelope.trace (across, 8, float (8 + third)), StyleSheet::accentColourId, 1.1f);

    g.setColour (juce::Colours::lightgrey.withAlpha (0.77f));
    g.drawHorizontalLine (third + twoThirds, 0, float (getWidth()));
    paintShine (g, this);
}

//==============================================================================
EnvFollowerUI::EnvFollowerUI (EnvFollowerProcessor* follower) : EffectView (*follower), graph (follower)
{
    addAndMakeVisible (graph);
    setSize (640, 240);
}

void EnvFollowerUI::resized()
{
    const auto half = getHeight() / 2, knobWidth = getWidth() / getNumSliders();
    graph.setBounds (0, 0, getWidth(), half);

    for (int i = 0; i < getNumSliders(); ++i)
        slider (i).setBounds (i * knobWidth, half, knobWidth, half);
}
} // namespace tessarel
