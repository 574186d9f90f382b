#include "ui/mods/EnvFollModUI.h"

#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
EnvFollModUI::HistGraph::HistGraph (EnvFollMod* mod) : state (mod->getState())
{
    setEdgeFadeEnabled (true);
    restWhileNothingMoves();
}

bool EnvFollModUI::HistGraph::hasNewFrame()
{
    figures.begin()
        .add (state.envelope.load())
        .add (state.mappedLevel.load())
        .add (findColour (StyleSheet::accentColourId))
        .add (findColour (StyleSheet::outlineColourId))
        .add (findColour (StyleSheet::deepBackgroundColourId))
        .add (getScreenPosition());

    if (figures.changed())
        advancesSinceChange = 0;

    // Each paint scrolls the history by two pixels; once the same levels fill all of it, another scroll shows the same picture.
    return advancesSinceChange <= history.getWidth() / 2 + 1;
}

void EnvFollModUI::HistGraph::resized()
{
    if (getWidth() < 100 || getHeight() < 50)
        return;

    history = juce::Image (juce::Image::RGB, std::min (getWidth(), 1280), std::min (getHeight(), 720), false);
    history.clear (history.getBounds(), findColour (StyleSheet::deepBackgroundColourId));
}

void EnvFollModUI::HistGraph::advance()
{
    const auto width = history.getWidth(), height = history.getHeight();
    ++advancesSinceChange;
    history.moveImageSection (0, 0, 2, 0, width - 2, height);
    history.clear (history.getBounds().removeFromRight (3), findColour (StyleSheet::deepBackgroundColourId));

    juce::Graphics g (history);

    const auto extend = [&] (float& last, float value, int colourId)
    {
        const auto yOf = [height] (float share) { return (float) (height - 8) * (1 - share) + 4; };
        g.setColour (findColour (colourId));
        g.drawLine ((float) width - 3, yOf (std::exchange (last, value)), (float) width - 1, yOf (value));
    };

    extend (lastEnvelope, state.envelope, StyleSheet::accentColourId);
    extend (lastLevel, state.mappedLevel, StyleSheet::outlineColourId);
}

void EnvFollModUI::HistGraph::paint (juce::Graphics& g)
{
    refreshColors();
    advance();
    g.drawImage (history, getLocalBounds().toFloat());
    shine.paint (g, *this);
}

//==============================================================================
EnvFollModUI::RangeTrigger::RangeTrigger (EnvFollMod* follower) : InputLevelSlider (*follower, TwoValueVertical), mod (*follower)
{
    refreshUI();
}

bool EnvFollModUI::RangeTrigger::refreshUI()
{
    const float lowDb = mod.envRange_min, highDb = mod.envRange_max;

    if (isMouseButtonDown() || (juce::exactlyEqual ((float) getMinValue(), lowDb) && juce::exactlyEqual ((float) getMaxValue(), highDb)))
        return false;

    setMinAndMaxValues (lowDb, highDb, juce::dontSendNotification);
    return true;
}

void EnvFollModUI::RangeTrigger::valueChanged()
{
    if (! isMouseButtonDown())
        return;

    auto lowDb = (float) getMinValue(), highDb = (float) getMaxValue();

    if (highDb <= lowDb && highDb >= 0)
        lowDb = -1;
    else if (highDb <= lowDb)
        highDb = lowDb + 1;

    mod.envRange_min = lowDb;
    mod.envRange_max = highDb;
}

void EnvFollModUI::RangeTrigger::paintMarks (juce::Graphics& g)
{
    for (const auto levelDb : { getMinValue(), getMaxValue() })
    {
        const auto y = (1 - heightOf ((float) levelDb)) * (float) (getHeight() - 4) + 2;
        g.drawLine (2, y, (float) getWidth() - 2, y, 2.5f);
    }
}

//==============================================================================
EnvFollModUI::EnvFollModUI (EnvFollMod* mod) : AutoModUI (mod), graph (mod), window (mod)
{
    addAndMakeVisible (graph);
    addKnob (attack, mod->attack, "Attack Time\nHow quickly the envelope follower responds to increasing volume");
    addKnob (release, mod->release, "Release Time\nHow quickly the envelope follower responds to decreasing volume");
    attackSlope.hideLabels(); // A caption would cover knobs this small, so their tooltips name them.
    releaseSlope.hideLabels();
    addKnob (attackSlope, mod->attackSlope, "Attack Slope\nAbove 0 the rise slows as it nears the level, below 0 it hurries");
    addKnob (releaseSlope, mod->releaseSlope, "Release Slope\nAbove 0 the fall slows as it nears the level, below 0 it hurries");
    addKnob (hold, mod->hold, "Smooth\nAdditional smoothing for the envelope follower output");
    addAndMakeVisible (window);
}

void EnvFollModUI::paint (juce::Graphics& g)
{
    refreshColors();
    copyAllExplicitColoursTo (window);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (10).italicised());
    g.drawText ("Range", window.getX() - 5, 0, window.getWidth() + 10, 20, juce::Justification::centred);
}

void EnvFollModUI::resized()
{
    window.setBounds (5, 22, 20, getHeight() - 40);

    const auto left = window.getRight() + 10;
    graph.setBounds (left + 10, 0, getWidth() - left - 10, getHeight() / 2);

    attack.setBounds (left, graph.getBottom() + 4, 50, 50);
    release.setBounds (attack.getBounds().withX (attack.getRight() + 4));
    hold.setBounds (attack.getBounds().withX (release.getRight() + 4));

    // Under Attack and Release, at the smallest size that draws a knob. A tile of the rack has no room there, so they stand side by
    // side beside Hold, starting where Hold's dial ends.
    const juce::Rectangle slope (26, 36);
    attackSlope.setBounds (slope.withPosition (attack.getX() + 12, attack.getBottom() + 4));
    releaseSlope.setBounds (slope.withPosition (release.getX() + 12, release.getBottom() + 4));

    if (attackSlope.getBottom() > getHeight())
    {
        attackSlope.setTopLeftPosition (hold.getRight() - 5, hold.getY() + 8);
        releaseSlope.setTopLeftPosition (attackSlope.getRight(), attackSlope.getY());
    }
}
} // namespace tessarel
