#include "editors/ParaFreqGraph.h"

#include "effects/EvennaEQAP.h"
#include "style/StyleSheet.h"
#include "support/MelScale.h"
#include "ui/ImageOps.h"
#include "ui/ParamMenu.h"

namespace tessarel
{
namespace
{
constexpr float markerLimitDb = 24, grabRadius = 16;

/** The set point's marker with its outline and a pixel to spare. Both markers keep this far in, so that they stay one on the other. */
constexpr float markerRadius = 8;

/** Whatever a band's second parameter means, its marker moves over the same gains. */
float toMarkerDb (float position)
{
    return std::lerp (-markerLimitDb, markerLimitDb, position);
}

void drawMarker (juce::Graphics& g, juce::Point<float> centre, float diameter, float stroke, juce::Colour colour, float fillAlpha)
{
    const auto area = juce::Rectangle (diameter, diameter).withCentre (centre);
    g.setColour (colour);
    g.drawEllipse (area, stroke);
    g.setColour (colour.withMultipliedAlpha (fillAlpha));
    g.fillEllipse (area);
}

juce::ColourGradient makeGradient (juce::Colour from, juce::Colour to)
{
    return juce::ColourGradient::horizontal (from, 0.0f, to, 1.0f);
}

juce::ColourGradient fadedAtEnds (juce::Colour colour, float brightness)
{
    auto gradient = makeGradient (colour.withAlpha (0.0f), colour.withAlpha (0.0f));
    gradient.addColour (0.05, colour.withMultipliedBrightness (brightness));
    gradient.addColour (0.95, colour.withMultipliedBrightness (brightness));
    return gradient;
}

/** The two parameters' menus share one result: above this, each has a range of its own. Their ids stay below it. */
constexpr int idsPerParam = 100000;

juce::PopupMenu tagged (juce::PopupMenu menu, int tag)
{
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (auto& item = items.getItem(); item.itemID > 0)
            item.itemID += (tag + 1) * idsPerParam;

    return menu;
}
} // namespace

void selectBand (EvennaEQAP& eq, int band)
{
    if (eq.selectedBand == band)
        return;

    if (band >= 0 && ! eq.bands[size_t (band)].set)
    {
        auto& filter = eq.bands[size_t (band)];
        filter.setCutoff (1000);
        filter.set = filter.enabled = true;
    }

    eq.selectedBand = band;
    eq.sendChangeMessage();
}

ParaFreqGraph::ParaFreqGraph (EvennaEQAP* effect)
    : XY_Graph (effect, 1, 2), eq (*effect), fftOptions (&eq.outputAnalyser), inputView (&eq.inputAnalyser),
      outputView (&eq.outputAnalyser), diffView (&eq.differenceAnalyser)
{
    showIndicators = false;
    canvas.restWhileNothingMoves(); // The spectra's threads say when they have drawn.
    infoButton.setVisible (true);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    diffView.isDiff = true;

    fftButton.setClickingTogglesState (true);
    fftButton.getProperties().set ("legible", true); // Off is its resting state, and it still has to read.
    fftButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    fftButton.onClick = [this]
    {
        fftOptions.setBounds (fftButton.getRight() + 4, fftButton.getY(), 166, 200);
        fftOptions.setVisible (fftButton.getToggleState());
        fftOptions.toFront (false);
    };
    addAndMakeVisible (fftButton);

    const auto stored = [settings = eq.getSettings()] (const char* key, int fallback)
    { return std::clamp (int (settings.getProperty (key, fallback)), 0, 2); };

    fftOptions.display = stored ("fft_display", SpectrumOptions::inputAndOutput);
    fftOptions.color = stored ("fft_color", SpectrumOptions::highlight);
    fftOptions.length = stored ("fft_length", 1);
    fftOptions.refreshUI();
    fftOptions.onOptionChange = [this] (int, int) { applyOptions(); };
    addChildComponent (fftOptions);

    for (auto* analyser : { &eq.inputAnalyser, &eq.outputAnalyser, &eq.differenceAnalyser })
        analyser->setResMs (std::array { 50.0f, 100.0f, 250.0f }[size_t (fftOptions.length)]);

    applyOptions();
}

ParaFreqGraph::~ParaFreqGraph()
{
    eq.setSetting ("fft_display", fftOptions.display);
    eq.setSetting ("fft_color", fftOptions.color);
    eq.setSetting ("fft_length", fftOptions.length);
}

void ParaFreqGraph::applyOptions()
{
    for (auto* view : getViews())
    {
        view->options.display = fftOptions.display;
        view->options.color = fftOptions.color;
        view->options.length = fftOptions.length;
    }

    if (fftOptions.display == SpectrumOptions::outputOnly)
    {
        outputView.setFadeMultiple (0.9f);
    }
    else if (fftOptions.display == SpectrumOptions::inputAndOutput)
    {
        inputView.setFadeMultiple (0);
        outputView.setFadeMultiple (0.5f);
    }
    else
    {
        diffView.setFadeMultiple (0.85f);
    }

    if (fftOptions.color == SpectrumOptions::spectrum)
    {
        const auto purple = juce::Colours::purple.withSaturation (0.7f).withBrightness (0.45f);
        auto rainbow = makeGradient (purple.withAlpha (0.0f), purple.withRotatedHue (0.95f));

        for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
            rainbow.addColour (stop, purple.withRotatedHue (stop));

        outputView.setGradient (rainbow);
        diffView.setGradient (rainbow);
    }
    else if (fftOptions.color == SpectrumOptions::mono)
    {
        const auto colour = findColour (StyleSheet::outlineColourId).withMultipliedSaturation (0.66f).withBrightness (0.6f);

        for (auto* view : getViews())
            view->setGradient (fadedAtEnds (colour, view == &outputView ? 1.0f : 0.5f));
    }
    else if (focusedFilter >= 0)
    {
        for (auto* view : getViews())
            view->setGradient (makeGradient (eq.bands[size_t (focusedFilter)].colour, findColour (StyleSheet::panelColourId)));
    }
}

void ParaFreqGraph::resized()
{
    XY_Graph::resized();

    for (auto* view : getViews())
        view->setSize (getWidth(), getHeight());

    fftButton.setBounds (infoButton.getRight(), infoButton.getY(), 20, 20);
    fftButton.setVisible (getHeight() > 100);
}

//==============================================================================
MidiParam& ParaFreqGraph::freqParam (int band) const
{
    return eq.param (EvennaEQAP::paramIndex (band, EvennaEQAP::BandParam::freq));
}

MidiParam& ParaFreqGraph::secondParam (int band) const
{
    return eq.param (EvennaEQAP::paramIndex (band, EvennaEQAP::BandParam::res));
}

float ParaFreqGraph::getXforF (float frequencyHz)
{
    return float (getWidth()) * AudioSpectrumMel.convertTo0to1 (std::clamp (frequencyHz, 20.0f, 20000.0f));
}

float ParaFreqGraph::getGainSpan() const
{
    const auto spanDb = gainMax - gainMin;
    return spanDb < 1 ? 2 * markerLimitDb : spanDb;
}

float ParaFreqGraph::getYforGain (float gainDb)
{
    return (1 - (gainDb - gainMin) / getGainSpan()) * float (getHeight());
}

float ParaFreqGraph::pixelXToParam (float x)
{
    return std::clamp (x / float (std::max (1, getWidth())), 0.0f, 1.0f);
}

float ParaFreqGraph::pixelYToParam (float y)
{
    const auto gainDb = (1 - y / float (std::max (1, getHeight()))) * getGainSpan() + gainMin;
    return std::clamp ((gainDb + markerLimitDb) / (2 * markerLimitDb), 0.0f, 1.0f);
}

juce::Point<float> ParaFreqGraph::getSetMarker (int band)
{
    return placeHandle ({ getXforF (freqParam (band).convertFrom0to1 (freqParam (band).getValue())),
                          getYforGain (toMarkerDb (secondParam (band).getValue())) },
                        markerRadius);
}

juce::Point<float> ParaFreqGraph::getLiveMarker (int band)
{
    return placeHandle ({ getXforF (freqParam (band).getParamValue()), getYforGain (toMarkerDb (secondParam (band).getParamValueProp())) },
                        markerRadius);
}

//==============================================================================
void ParaFreqGraph::trackGainRange (float highestDb)
{
    auto top = std::isfinite (highestDb) ? std::max (markerLimitDb, highestDb) : markerLimitDb, bottom = -markerLimitDb;

    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        if (eq.bands[size_t (band)].set)
        {
            const auto gainDb = 1.1f * toMarkerDb (secondParam (band).getValue());
            top = std::max (top, gainDb);
            bottom = std::min (bottom, gainDb);
        }
    }

    top += 0.1f * (top - bottom);
    std::tie (rangeTop, rangeBottom) = std::pair { top, bottom };

    const auto ease = [] (float from, float to)
    {
        const auto next = std::lerp (from, to, 0.1f);
        return std::abs (next - to) < 0.01f ? to : next;
    };

    if (top > gainMax || bottom < gainMin || (top >= gainMax && bottom <= gainMin))
        std::tie (gainMax, gainMin, rangeHold) = std::tuple { top, bottom, holdFrames };
    else if (rangeHold > 0)
        --rangeHold;
    else
        std::tie (gainMax, gainMin) = std::pair { ease (gainMax, top), ease (gainMin, bottom) };

    diffView.diffMin = gainMin;
    diffView.diffMax = gainMax;
}

bool ParaFreqGraph::hasNewPicture()
{
    addProcessorFigures (figures.begin(), eq).add (focusedFilter).add ((int) fftOptions.display);

    for (const auto& band : eq.bands)
        figures.add (band.set).add (band.enabled).add (band.colour);

    // Only the spectra that are shown are painted, and so only they can have new frames.
    const auto hasNewInput = fftOptions.display == SpectrumOptions::inputAndOutput && inputView.hasNewFrame();
    const auto hasNewSpectrum = (fftOptions.display == SpectrumOptions::difference ? diffView : outputView).hasNewFrame();
    const auto isRangeSettled = juce::exactlyEqual (gainMax, rangeTop) && juce::exactlyEqual (gainMin, rangeBottom);

    return figures.changed() || hasNewInput || hasNewSpectrum || ! isRangeSettled;
}

void ParaFreqGraph::refreshGraph()
{
    if (getLocalBounds().isEmpty())
        return;

    auto& image = getFrontImage();
    eq.refreshResponseCurves (image.getWidth());
    sumResponse = eq.getFreqResponse (-1);
    trackGainRange (sumResponse.getBounds().getBottom());

    const auto scene = captureScene (image);
    highlightFocusedBand (scene);

    if (scene != drawnScene || sceneImage.getBounds() != image.getBounds())
    {
        if (sceneImage.getBounds() != image.getBounds())
            sceneImage = juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), false);

        juce::Graphics layer (sceneImage);
        drawScene (layer, scene);
        drawnScene = scene;
    }

    juce::Graphics g (image);
    drawImageAt (g, sceneImage);
    g.addTransform (
        juce::AffineTransform::scale (float (image.getWidth()) / float (getWidth()), float (image.getHeight()) / float (getHeight())));

    if (fftOptions.display == SpectrumOptions::inputAndOutput)
        inputView.paintOn (g);

    (fftOptions.display == SpectrumOptions::difference ? diffView : outputView).paintOn (g);
}

ParaFreqGraph::CurveScene ParaFreqGraph::captureScene (const juce::Image& image)
{
    const auto width = float (getWidth()), height = float (getHeight());
    const auto sumBounds = sumResponse.getBounds();

    // From points across and dB up to the graph's pixels, where getYforGain() puts each level.
    const auto curveToPixels = juce::AffineTransform::translation (-sumBounds.getX(), -(gainMin + getGainSpan()))
                                   .scaled (width / std::max (1.0f, sumBounds.getWidth()), -height / getGainSpan());

    CurveScene scene { .imageBounds = image.getBounds(),
                       .gainMin = gainMin,
                       .gainMax = gainMax,
                       .focusedFilter = focusedFilter,
                       .background = findColour (StyleSheet::deepBackgroundColourId),
                       .text = findColour (StyleSheet::textColourId),
                       .sumResponse = sumResponse };

    scene.sumResponse.applyTransform (curveToPixels);

    scene.bands.resize (EvennaEQAP::numBands);

    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        const auto& filter = eq.bands[size_t (band)];

        if (! filter.set)
            continue;

        auto& shown = scene.bands[size_t (band)] = CurveScene::Band {
            .isActive = filter.enabled,
            .colour = filter.enabled ? filter.colour : filter.colour.withSaturation (0).withAlpha (0.66f),
            .live = getLiveMarker (band),
            .setPoint = getSetMarker (band),
            .curve = {},
        };

        if (shown->isActive)
        {
            shown->curve = eq.getFreqResponse (band);
            shown->curve.applyTransform (curveToPixels);
        }
    }

    return scene;
}

void ParaFreqGraph::highlightFocusedBand (const CurveScene& scene)
{
    if (! juce::isPositiveAndBelow (focusedFilter, int (scene.bands.size())))
        return;

    if (const auto& band = scene.bands[size_t (focusedFilter)]; band.has_value() && band->isActive)
        for (auto* view : getViews())
            view->setHighlight (band->colour.withRotatedHue (0.07f).withMultipliedAlpha (0.5f), band->live.x / float (getWidth()),
                                0.32f - eq.bands[size_t (focusedFilter)].getOrder() / 384);
}

void ParaFreqGraph::drawScene (juce::Graphics& g, const CurveScene& scene) const
{
    g.fillAll (scene.background);
    g.addTransform (juce::AffineTransform::scale (float (scene.imageBounds.getWidth()) / float (getWidth()),
                                                  float (scene.imageBounds.getHeight()) / float (getHeight())));

    const auto yForZeroDb = (1 - (0 - scene.gainMin) / getGainSpan()) * float (getHeight());

    for (size_t band = 0; band < scene.bands.size(); ++band)
        if (const auto& shown = scene.bands[band]; shown.has_value())
            drawBand (g, *shown, int (band) == scene.focusedFilter, yForZeroDb, float (getHeight()));

    g.setColour (scene.text.withAlpha (0.66f));
    g.strokePath (scene.sumResponse, juce::PathStrokeType (1.3f));
}

void ParaFreqGraph::drawBand (juce::Graphics& g, const CurveScene::Band& band, bool isFocused, float yForZeroDb, float height)
{
    auto tint = band.colour.withRotatedHue (0.07f).withMultipliedAlpha (0.5f);

    drawMarker (g, band.live, 8, 1.2f, band.colour, 0.5f);
    drawMarker (g, band.setPoint, 12, 1.6f, tint, 0.66f);

    if (const juce::Line link (band.live, band.setPoint); link.getLength() > 20)
        g.drawLine (link.withShortenedStart (6).withShortenedEnd (14));

    if (! band.isActive)
        return;

    if (isFocused)
    {
        g.setColour (tint.withAlpha (0.5f));
        g.strokePath (band.curve, juce::PathStrokeType (1));
    }
    else
    {
        tint = tint.withMultipliedAlpha (0.3f).withMultipliedBrightness (0.6f).withMultipliedSaturation (0.8f);
    }

    juce::ColourGradient glow (tint.withAlpha (0.4f), band.live.x, std::min (0.0f, std::trunc (band.live.y - yForZeroDb)),
                               tint.withAlpha (0.0f), band.live.x, height, true);
    glow.addColour (0.33, tint.withAlpha (0.3f));
    glow.addColour (0.66, tint.withAlpha (0.075f));
    g.setGradientFill (glow);
    g.fillPath (band.curve);
}

//==============================================================================
void ParaFreqGraph::linkBand (int band)
{
    linkXY (&freqParam (band), &secondParam (band));
}

void ParaFreqGraph::setFocusedFilter (int band)
{
    if (std::exchange (focusedFilter, band) == band)
        return;

    selectBand (eq, band);
    juce::NullCheckedInvocation::invoke (onFocusChanged);

    if (band >= 0)
        linkBand (band);

    sendChangeMessage();
}

void ParaFreqGraph::mouseDown (const juce::MouseEvent& e)
{
    fftOptions.setVisible (false);
    fftButton.setToggleState (false, juce::dontSendNotification);
    focusedFilter = -1;

    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        if (eq.bands[size_t (band)].set
            && std::min (e.position.getDistanceFrom (getSetMarker (band)), e.position.getDistanceFrom (getLiveMarker (band))) <= grabRadius)
        {
            setFocusedFilter (band);
            beginDrag (e.getPosition());

            if (e.mods.isPopupMenu())
                showBandMenu (band);

            sendChangeMessage();
            return;
        }
    }
}

void ParaFreqGraph::mouseDrag (const juce::MouseEvent& e)
{
    if (focusedFilter < 0)
        return;

    XY_Graph::mouseDrag (e);
    sendChangeMessage();
}

void ParaFreqGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto x = pixelXToParam (e.position.x);
    focusedFilter = -1;

    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        if (eq.bands[size_t (band)].set && std::abs (freqParam (band).getValue() - x) < 0.05f
            && std::abs (e.position.y - getLiveMarker (band).y) < 10)
        {
            focusedFilter = band;
            sendChangeMessage();
            return;
        }
    }

    const auto unplaced = std::ranges::find_if (eq.bands, [] (const auto& filter) { return ! filter.set; });

    if (unplaced == eq.bands.end())
        return;

    const auto band = int (unplaced - eq.bands.begin());
    unplaced->set = unplaced->enabled = true;
    freqParam (band).updateValue (x);
    secondParam (band).updateValue (pixelYToParam (e.position.y), true);
    setFocusedFilter (band);
}

void ParaFreqGraph::showBandMenu (int band)
{
    juce::PopupMenu menu;

    // The sub-menus' own entries answer 1 and 2, which do nothing.
    for (int tag = 0; tag < 2; ++tag)
    {
        auto* param = tag == 0 ? &freqParam (band) : &secondParam (band);
        menu.addSubMenu (param->getName (10), tagged (getMidiParamMenu (param, false), tag), true, nullptr, false, tag + 1);
    }

    menu.showMenuAsync ({}, [graph = SafePointer (this), band] (int result) { FreqGraphMenuCallback (result, graph, band); });
}

void ParaFreqGraph::FreqGraphMenuCallback (int result, SafePointer<ParaFreqGraph> graph, int band)
{
    if (graph == nullptr || result <= idsPerParam)
        return;

    auto& param = result < 2 * idsPerParam ? graph->freqParam (band) : graph->secondParam (band);
    midiParamMenuCallback (result % idsPerParam, &param, graph);
}
} // namespace tessarel
