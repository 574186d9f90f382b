#include "editors/ChanceSequenceUI.h"

#include "effects/ProbabilitySequencer.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr int numSteps = ProbabilitySequencer::numSteps, numBeats = 4, narrowest = 80;
constexpr float margin = 4;
} // namespace

ChanceSequenceUI::ChanceSequenceUI (ProbabilitySequencer* source) : sequencer (*source)
{
    setRepaintsOnMouseActivity (true);
}

void ChanceSequenceUI::setProbability (const juce::MouseEvent& event)
{
    if (event.x < 0 || event.x > getWidth() || getLocalBounds().isEmpty())
        return;

    const auto step = std::min (numSteps * event.x / getWidth(), numSteps - 1);
    sequencer.probabilities[size_t (step)] = std::clamp (1 - float (event.y) / float (getHeight()), 0.0f, 1.0f);
    repaint();
}

void ChanceSequenceUI::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() < narrowest)
        return;

    const auto isLightScheme = StyleSheet::getDefault().palette.seed.getBrightness() >= 0.5f;
    const auto base = findColour (StyleSheet::outlineColourId);
    paintBeats (g, base.withBrightness (isLightScheme ? 0.45f : 0.25f), base.withBrightness (isLightScheme ? 0.3f : 0.1f));

    for (int step = 0; step < numSteps; ++step)
        paintBar (g, step,
                  step == sequencer.currentStep ? findColour (StyleSheet::accentColourId)
                                                : base.withBrightness (isLightScheme ? 0.3f : 0.6f));

    paintPlayLine (g);
    shine.paint (g, *this);
    paintAxisNames (g);
}

void ChanceSequenceUI::paintBeats (juce::Graphics& g, juce::Colour light, juce::Colour dark) const
{
    for (int beat = 0; beat < numBeats; ++beat)
    {
        const auto band = getLocalBounds().withLeft (beat * getWidth() / numBeats).withRight ((beat + 1) * getWidth() / numBeats);
        g.setGradientFill (juce::ColourGradient::horizontal (light, dark, band));
        g.fillRect (band);
    }
}

void ChanceSequenceUI::paintBar (juce::Graphics& g, int step, juce::Colour colour) const
{
    const auto height = float (getHeight()), cellWidth = (float (getWidth()) - 2 * margin) / numSteps;
    const auto top = std::min (height * (1 - sequencer.probabilities[size_t (step)]), height - 3);
    const juce::Rectangle bar (margin + float (step) * cellWidth + 1, top + 1, cellWidth - 2, std::max (height - 2 - top, 1.0f));

    const auto shade = [&] (float atTop, float atBottom)
    {
        g.setGradientFill (juce::ColourGradient::vertical (colour.withMultipliedBrightness (atTop), 0,
                                                           colour.withMultipliedBrightness (atBottom), height));
    };

    shade (0.85f, 0.33f);
    g.fillRect (bar);
    shade (1.05f, 0.75f);
    g.drawRect (bar);
}

bool ChanceSequenceUI::followSequencer()
{
    // The shine follows the place on the screen.
    figures.begin().add (sequencer.currentStep.load()).add (getPlayLineX()).add (getScreenPosition());

    for (const auto& probability : sequencer.probabilities)
        figures.add (probability.load());

    if (! figures.changed())
        return false;

    repaint();
    return true;
}

int ChanceSequenceUI::getPlayLineX() const
{
    const auto& playHead = sharedData->playHead;
    const auto measures = playHead.getPositionInfo().getPpqPosition().orFallback (0.0) / playHead.getBeatsPerMeasure();
    return int (getWidth() * std::fmod (measures, 1.0));
}

void ChanceSequenceUI::paintPlayLine (juce::Graphics& g) const
{
    g.setColour (findColour (StyleSheet::accentColourId));
    g.drawVerticalLine (getPlayLineX(), 2, float (getHeight() - 2));
}

void ChanceSequenceUI::paintAxisNames (juce::Graphics& g) const
{
    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.75f));
    g.setFont (uiFont (12).italicised());
    g.drawText ("Measure", 14, 5, 50, 12, juce::Justification::centredLeft);

    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 10, float (getHeight())));
    g.drawText ("Chance", 5, getHeight() - 10, getHeight() - 12, 12, juce::Justification::centredRight);
}
} // namespace tessarel
