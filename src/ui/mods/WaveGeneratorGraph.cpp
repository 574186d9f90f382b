#include "ui/mods/WaveGeneratorGraph.h"

#include "dsp/WaveGenProcessor.h"
#include "style/StyleSheet.h"
#include "ui/GlowCurve.h"
#include "ui/ImageOps.h"

namespace tessarel
{
juce::Component* WaveGenProcessor::getGraph()
{
    auto graph = std::make_unique<WaveGeneratorGraph> (generator);
    graph->linkXY (&param (freq), &param (amp));
    graph->displayQueue = scopeQueue;
    return graph.release();
}

//==============================================================================
WaveGeneratorGraph::WaveGeneratorGraph (std::shared_ptr<WaveGenerator> source)
{
    // The generator's phase and the display queue move with every block that the audio thread plays, silent ones too.
    canvas.restBetweenBlocks();
    addChildComponent (waveSelector);
    waveSelector.addChangeListener (this);
    menusShownOnHover = { &waveSelector };
    addMouseListener (&hover, true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWaveGenerator (std::move (source));
}

WaveGeneratorGraph::~WaveGeneratorGraph()
{
    removeMouseListener (&hover);

    if (generator != nullptr)
        generator->removeChangeListener (this);
}

void WaveGeneratorGraph::setWaveGenerator (std::shared_ptr<WaveGenerator> source)
{
    if (generator != nullptr)
        generator->removeChangeListener (this);

    generator = std::move (source);

    if (generator == nullptr)
        return;

    generator->addChangeListener (this);
    refreshUI();
    waveSelector.setWaveGenerator (generator);
}

void WaveGeneratorGraph::refreshUI()
{
    if (generator == nullptr || generator->waveType == waveSelector.selectedIndex)
        return;

    waveSelector.selectedIndex = generator->waveType;
    juce::NullCheckedInvocation::invoke (waveSelector.onChange);
    waveSelector.repaint();
}

void WaveGeneratorGraph::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &waveSelector)
        refreshUI();
    else if (generator != nullptr)
        generator->waveType = waveSelector.selectedIndex;

    repaint();
}

void WaveGeneratorGraph::resized()
{
    if (getWidth() <= 10 || getHeight() <= 10)
        return;

    XY_Graph::resized();
    samples.assign ((size_t) getWidth(), 0.0f);
    oldest %= samples.size();
    waveSelector.setBounds (getWidth() - 32, 2, 30, 17);
}

void WaveGeneratorGraph::Hover::mouseEnter (const juce::MouseEvent&)
{
    graph.animator.fadeIn (&graph.waveSelector, 250);
}

void WaveGeneratorGraph::Hover::mouseExit (const juce::MouseEvent& event)
{
    const auto isInside = graph.getLocalBounds().contains (event.getEventRelativeTo (&graph).getPosition());

    if (! isInside && ! graph.isCurrentlyBlockedByAnotherModalComponent())
        graph.animator.fadeOut (&graph.waveSelector, 1000);
}

//==============================================================================
void WaveGeneratorGraph::readSamples()
{
    if (displayQueue != nullptr)
        oldest = (oldest + (size_t) displayQueue->readToArray (samples, (int) oldest)) % samples.size();
    else
        sampleGenerator (samples);
}

void WaveGeneratorGraph::sampleGenerator (std::vector<float>& columns) const
{
    constexpr auto samplesPerColumn = 100.0f, cycle = juce::MathConstants<float>::twoPi;
    const auto span = (float) columns.size() * generator->getPhaseIncrement() * samplesPerColumn;
    const auto start = generator->getCurrentPhase() - span / 2;

    for (size_t i = 0; i < columns.size(); ++i)
    {
        const auto angle = start + span * (float) i / (float) (columns.size() - 1);
        columns[i] = -generator->getValueAt (angle - cycle * std::floor (angle / cycle));
    }
}

bool WaveGeneratorGraph::hasNewPicture()
{
    if (generator == nullptr || samples.empty() || getLocalBounds().isEmpty())
        return false;

    figures.begin().add (yParam != nullptr ? yParam->getParamValueProp() : 1.0f).add (findColour (StyleSheet::accentColourId));

    if (displayQueue != nullptr)
        return displayQueue->getNumReady() > 0 || figures.changed();

    // Working out the wave costs a small part of drawing it.
    nextSamples.resize (samples.size());
    sampleGenerator (nextSamples);
    return figures.addAll (nextSamples).changed();
}

juce::Path WaveGeneratorGraph::traceSamples() const
{
    const auto depth = yParam != nullptr ? yParam->getParamValueProp() : 1.0f;

    return polyline ((int) samples.size(),
                     [&] (int x)
                     {
                         const auto value = depth * samples[(oldest + (size_t) x) % samples.size()];
                         return juce::Point ((float) x, juce::jmap (value, -1.2f, 1.2f, (float) getHeight() - 8, 8.0f));
                     });
}

void WaveGeneratorGraph::refreshGraph()
{
    refreshColors();

    if (generator == nullptr || samples.empty() || getLocalBounds().isEmpty())
        return;

    readSamples();
    const auto wave = traceSamples();
    const auto area = getLocalBounds().toFloat();

    auto& image = getBackImage();
    const auto toImage =
        juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit).getTransformToFit (area, image.getBounds().toFloat());

    if (wave.isEmpty())
        image.clear (image.getBounds());
    else
        copyPixels (image, getGround (image.getBounds(), toImage));

    {
        juce::Graphics g (image);
        g.addTransform (toImage);
        paintGlowCurveOverGround (g, *this, wave, (float) (getHeight() / 2));

        // Brightest at the middle, which is the present.
        auto trail = juce::ColourGradient::horizontal (juce::Colours::transparentBlack, juce::Colours::transparentBlack, area);
        trail.addColour (0.5, findColour (StyleSheet::accentColourId));
        trail.addColour (0.501, findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.75f));
        g.setGradientFill (trail);
        g.strokePath (wave, juce::PathStrokeType (1.75f));
    }

    flipImages();
}
/** A cleared picture of that size with the ground painted on it, as the graph now is. */
const juce::Image& WaveGeneratorGraph::getGround (juce::Rectangle<int> imageBounds, const juce::AffineTransform& toImage)
{
    const auto colour = findColour (StyleSheet::deepBackgroundColourId);
    groundDrawnFor.begin()
        .add (imageBounds.getWidth())
        .add (imageBounds.getHeight())
        .add (getWidth())
        .add (getHeight())
        .add (colour)
        .add (toImage.mat00)
        .add (toImage.mat02)
        .add (toImage.mat11)
        .add (toImage.mat12);

    if (groundDrawnFor.changed() || ground.getBounds() != imageBounds)
    {
        ground = juce::Image (juce::Image::ARGB, imageBounds.getWidth(), imageBounds.getHeight(), true);
        juce::Graphics g (ground);
        g.addTransform (toImage);
        paintGlowGround (g, *this);
    }

    return ground;
}
} // namespace tessarel
