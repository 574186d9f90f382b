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

juce::Path EnvGraph::trace (const History& history, float yOfZero, float yOfOne) const
{
    const auto across = getLocalBounds().toFloat().reduced (4, 0).getHorizontalRange();

    // Both histories are read from where the levels were written, so that they stay in step even when a queue drops values.
    return polyline (History::length,
                     [&] (int i)
                     {
                         const auto value = history.values[size_t ((levels.writePosition + i + 1) % History::length)];
                         return juce::Point (std::lerp (across.getStart(), across.getEnd(), float (i) / (History::length - 1)),
                                             std::lerp (yOfZero, yOfOne, value > 0 ? std::min (value, 1.0f) : 0.0f));
                     });
}

juce::Path EnvGraph::getLevelOutline() const
{
    const auto floorY = float (getHeight() / 3 + 2 * getHeight() / 3 - 8);
    return closedTo (trace (levels, floorY, float (getHeight() / 3)), floorY);
}

juce::Path EnvGraph::getEnvelopeTrace() const
{
    const auto yOfOne = float (8 + getHeight() / 3);
    auto path = trace (envelope, 8, yOfOne);

    // It drops to the band's bottom at the right edge, and stays open.
    path.lineTo (float (getWidth() - 4), yOfOne);
    return path;
}

bool EnvGraph::hasNewFrame()
{
    const auto position = getScreenPosition();
    const auto hasMoved = std::exchange (shownAt, position) != position;
    return readHistories() || hasMoved;
}

/** Takes what the queues hold, and says whether the traces that the histories make differ from the last: silence after silence
    does not.
*/
bool EnvGraph::readHistories()
{
    levels.readFrom (*processor.levelQueue);
    envelope.readFrom (*processor.envelopeQueue);
    traced.begin();

    for (int i = 0; i < History::length; ++i)
    {
        const auto at = size_t ((levels.writePosition + i) % History::length);
        traced.add (levels.values[at]).add (envelope.values[at]);
    }

    return traced.changed();
}

void EnvGraph::paint (juce::Graphics& g)
{
    readHistories();

    const auto stroke = [&] (const juce::Path& path, int colourId, float thickness)
    {
        g.setColour (findColour (colourId).withBrightness (0.4f));
        g.strokePath (path, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt });
    };

    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));
    stroke (getLevelOutline(), StyleSheet::textColourId, 0.7f);
    stroke (getEnvelopeTrace(), StyleSheet::accentColourId, 1.1f);

    g.setColour (juce::Colours::lightgrey.withAlpha (0.77f));
    g.drawHorizontalLine (getHeight() / 3 + 2 * getHeight() / 3, 0, float (getWidth()));
    shine.paint (g, *this);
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
