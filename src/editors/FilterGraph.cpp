#include "editors/FilterGraph.h"

#include "editors/FilterChoices.h"
#include "effects/FlowFilterProcessor.h"
#include "style/StyleSheet.h"
#include "support/MelScale.h"
#include "ui/GlowCurve.h"

namespace tessarel
{
namespace
{
constexpr int smallestWithGrid = 150, fadeInMs = 250, fadeOutMs = 1000;
constexpr float headroom = 0.1f, scaleGlide = 0.1f;
} // namespace

std::unique_ptr<FilterGraph> FlowFilterProcessor::createFilterGraph()
{
    return std::make_unique<FilterGraph> (this);
}

FilterGraph::FilterGraph (FlowFilterProcessor* source)
    : XY_Graph (source, FlowFilterProcessor::freq, FlowFilterProcessor::res), filter (*source), fftView (&source->analyser)
{
    canvas.restWhileNothingMoves(); // The spectrum's thread says when it has drawn.
    addAndMakeVisible (topologyBox);
    topologyBox.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    topologyBox.onChange = [this] { pickModel (topologyBox.getSelectedId()); };

    addChildComponent (typeBox);
    typeBox.onChange = [this] { pickType (typeBox.getSelectedId()); };
    menusShownOnHover = { &topologyBox, &typeBox };

    using enum FilterTopologyType;
    offerModels ({ linearSVF, saturatedSVF, morph, metamorph, saturatedStageSVF, sallenKey, ladder, modernLadder, advancedComb, mirrorSVF,
                   multiPeak, formant });

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    filter.addChangeListener (this);
}

FilterGraph::~FilterGraph()
{
    filter.removeChangeListener (this);
}

//==============================================================================
void FilterGraph::offerModels (std::initializer_list<FilterTopologyType> models)
{
    topologyBox.clear (juce::dontSendNotification);

    for (const auto model : models)
        topologyBox.addItem (getModelName (model), int (model) + 1);

    currentTopology.reset();
    refreshUI();
}

void FilterGraph::fillTypeMenu()
{
    typeBox.clear();

    for (const auto& [type, name, icon] : getTypeChoices (filter.creativeFilter.supportsMorphTypes()))
        typeBox.addIconItem (StyleSheet::getDefault().*icon, int (type), name);
}

void FilterGraph::refreshUI()
{
    if (const auto topology = filter.creativeFilter.getTopology(); std::exchange (currentTopology, topology) != topology)
    {
        topologyBox.setSelectedId (int (topology) + 1, juce::dontSendNotification);
        fillTypeMenu();
    }

    typeBox.setSelectedId (int (filter.creativeFilter.getFilterType()));
    repaint();
}

// The type stays if the new model has it.
void FilterGraph::pickModel (int id)
{
    if (id == 0)
        return;

    filter.setTopology (FilterTopologyType (id - 1));
    refreshUI();
    pickType (typeBox.ids[std::max (typeBox.selectedIndex, 0)]);
}

void FilterGraph::pickType (int id)
{
    // A load may have changed the model while the menu was open.
    if (currentTopology == filter.creativeFilter.getTopology())
        filter.setFilterType (FilterType (id));

    refreshUI();
}

//==============================================================================
float FilterGraph::getXforF (float frequencyHz)
{
    return float (getWidth()) * AudioSpectrumMel.convertTo0to1 (frequencyHz);
}

float FilterGraph::getYforGain (float gainDb)
{
    return juce::jmap (gainDb, scaleBottom, scaleTop, float (getHeight()), 0.0f);
}

float FilterGraph::pixelYToParam (float y)
{
    const auto gainDb = std::lerp (scaleTop, scaleBottom, y / float (std::max (1, getHeight())));
    return std::clamp ((gainDb - scaleBottom) / (leastScaleTop - scaleBottom), 0.0f, 1.0f);
}

// The scale holds still under a drag, whose meaning depends on it, and for a moment after.
void FilterGraph::followPeak (float peakDb)
{
    const auto target = scaleTarget = peakDb + headroom * (peakDb - scaleBottom);

    if (isMouseButtonDown() || juce::exactlyEqual (target, scaleTop))
        framesToHold = holdFrames;
    else if (framesToHold > 0)
        --framesToHold;
    else if (scaleTop = std::lerp (scaleTop, target, scaleGlide); std::abs (scaleTop - target) < 0.01f)
        scaleTop = target;
}

bool FilterGraph::hasNewPicture()
{
    // The response is worked out from the filter's parameters, and the spectrum from its audio.
    addProcessorFigures (figures.begin(), filter);
    const auto hasNewSpectrum = fftView.hasNewFrame();
    return figures.changed() || hasNewSpectrum || ! juce::exactlyEqual (scaleTop, scaleTarget) || isMouseButtonDown();
}

void FilterGraph::refreshGraph()
{
    filter.refreshResponseCurve (getWidth() / 2);
    const auto& attenuationsDb = filter.creativeFilter.response;
    auto peakDb = leastScaleTop;

    for (const auto attenuationDb : attenuationsDb)
        if (std::isfinite (attenuationDb))
            peakDb = std::max (peakDb, float (-attenuationDb));

    followPeak (peakDb);

    // While audio plays the spectrum moves at every frame, and the response only with the filter's settings: a picture drawn from
    // the same figures would come out the same.
    auto& image = getFrontImage();
    const auto ground = findColour (StyleSheet::deepBackgroundColourId), ink = findColour (StyleSheet::textColourId);
    drawnResponse.begin().addAll (attenuationsDb).add (peakDb).add (scaleTop).add (ground).add (ink).add (isPictureGrey());
    drawnResponse.add (getWidth()).add (getHeight()).add (image.getWidth()).add (image.getHeight());

    if (! drawnResponse.changed())
        return;

    image.clear (image.getBounds(), ground);

    if (attenuationsDb.isEmpty() || getHeight() == 0)
        return;

    const auto area = getLocalBounds().toFloat();
    const auto numPoints = attenuationsDb.size();

    const auto curve = polyline (numPoints,
                                 [&] (int i)
                                 {
                                     return juce::Point (area.getWidth() * float (i + 1) / float (numPoints),
                                                         getYforGain (std::fmin (float (-attenuationsDb[i]), peakDb)));
                                 });
    auto underCurve = curve;
    underCurve.lineTo (area.getBottomRight());
    underCurve.lineTo (area.getBottomLeft());
    underCurve.closeSubPath();

    juce::Graphics g (image);
    g.addTransform (
        juce::AffineTransform::scale (float (image.getWidth()) / area.getWidth(), float (image.getHeight()) / area.getHeight()));
    g.setGradientFill (juce::ColourGradient::vertical (ink.withAlpha (0.15f), ink.withAlpha (0.0f), area));
    g.fillPath (underCurve);
    g.setColour (ink.withAlpha (0.66f));
    g.strokePath (curve, juce::PathStrokeType (1.3f));
}

void FilterGraph::paintInfo (juce::Graphics& g)
{
    fftView.paintOn (g);

    if (gridAllowed && std::min (getWidth(), getHeight()) >= smallestWithGrid)
        drawFrequencyGrid (g, int (scaleTop));
}

//==============================================================================
void FilterGraph::mouseEnter (const juce::MouseEvent&)
{
    animator.fadeIn (&typeBox, fadeInMs);
    animator.fadeIn (&topologyBox, fadeInMs);
}

void FilterGraph::mouseExit (const juce::MouseEvent& event)
{
    if (getLocalBounds().contains (event.getPosition()))
        return;

    animator.fadeOut (&typeBox, fadeOutMs);
    animator.fadeOut (&topologyBox, fadeOutMs);
}

void FilterGraph::resized()
{
    XY_Graph::resized();
    infoButton.setVisible (gridAllowed);
    fftView.setSize (getWidth(), getHeight());
    typeBox.setBounds (getWidth() - 35, 2, 35, 24);
    topologyBox.setBounds (typeBox.getX() - 120, 2, 120, 24);
}
} // namespace tessarel
