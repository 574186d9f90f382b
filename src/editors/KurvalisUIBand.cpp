#include "editors/KurvalisUI.h"

#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "support/MelScale.h"
#include "ui/Shine.h"

// The strip of Kurvalis's view that shows and moves the crossovers.

namespace tessarel
{
namespace
{
constexpr int pixelsPerBand = 6, grabDistance = 10, labelHeight = 12;
constexpr float leastGap = 0.01f; // of the crossovers' travel, as the effect keeps them
constexpr float widenPerPixel = 1.0f / 400;
constexpr float spectrumRangeDb = 48, spectrumResolutionMs = 6;

constexpr std::array gridHz { 20,   40,   100,  200,  300,  400,  500,  600,   700,   800,  1000,
                              2000, 3000, 4000, 5000, 6000, 7000, 8000, 10000, 15000, 20000 };

bool isLabelled (int frequencyHz)
{
    return frequencyHz == 100 || frequencyHz == 1000 || frequencyHz == 10000;
}

juce::String getLabel (float frequencyHz)
{
    return frequencyHz >= 1000 ? juce::String (int (frequencyHz / 1000)) + "k" : juce::String (int (frequencyHz));
}

/** 0 for a band that has nothing, 1 from 0 dB up. */
float getStrength (float magnitude)
{
    const auto levelDb = magnitude > 0 ? std::max (20 * std::log10 (magnitude), -100.0f) : -100.0f;
    return magnitude > 0 ? juce::jlimit (0.0f, 1.0f, (levelDb + spectrumRangeDb) / spectrumRangeDb) : 0.0f;
}
} // namespace

KurvalisUI::FFTBand::FFTBand (KurvalisAP* kurvalis)
    : processor (*kurvalis), low (kurvalis->param (KurvalisAP::loCrossover)), high (kurvalis->param (KurvalisAP::hiCrossover))
{}

void KurvalisUI::FFTBand::resized()
{
    processor.analyser.setResMs (spectrumResolutionMs);
    spectrum.resize (size_t (getWidth() / pixelsPerBand));
}

//==============================================================================
// The analyser has a new spectrum once it holds enough new audio, which is news only where it differs from the last: silence after
// silence is not. The shine follows the place on the screen.
bool KurvalisUI::FFTBand::hasNewFrame()
{
    const auto hasNewSpectrum = processor.analyser.getNumReadyInQueue() > processor.analyser.getFFTSize() / 8 && readSpectrum();
    return figures.begin().add (low.getParamValueProp()).add (high.getParamValueProp()).add (getScreenPosition()).changed()
           || hasNewSpectrum;
}

/** Whether the spectrum differs from the one read before. */
bool KurvalisUI::FFTBand::readSpectrum()
{
    const auto latest = processor.analyser.getMelSpectrum (int (spectrum.size()), false);
    std::copy_n (latest.begin(), std::min (latest.size(), spectrum.size()), spectrum.begin());
    return shownSpectrum.begin().addAll (spectrum).changed();
}

void KurvalisUI::FFTBand::paint (juce::Graphics& g)
{
    refreshColors();
    const auto ground = findColour (StyleSheet::deepBackgroundColourId);
    g.fillAll (ground.withAlpha (0.25f));

    paintSpectrum (g);

    g.setGradientFill ({ ground.withAlpha (0.0f), 0, float (getHeight() / 4), ground, 0, float (3 * getHeight() / 4), false });
    g.fillAll();

    for (const auto frequencyHz : gridHz)
        paint_line_at (g, float (frequencyHz), isLabelled (frequencyHz));

    paintCrossovers (g);
    shine.paint (g, *this);
}

/** The louder a band of the input, the stronger its colour, from 48 dB down. */
void KurvalisUI::FFTBand::paintSpectrum (juce::Graphics& g)
{
    readSpectrum();
    const auto width = float (getWidth());
    juce::ColourGradient gradient (juce::Colours::transparentBlack, 0, 0, juce::Colours::transparentBlack, width, 0, false);

    for (int x = 0; x < getWidth(); x += pixelsPerBand)
    {
        const auto band = size_t (x / pixelsPerBand);
        const auto magnitude = band < spectrum.size() ? spectrum[band] : 0.0f;

        if (juce::exactlyEqual (magnitude, -1.0f))
            continue;

        const auto position = float (x) / width;
        gradient.addColour (position, juce::Colours::purple.withRotatedHue (position).withAlpha (getStrength (magnitude)));
    }

    g.setGradientFill (gradient);
    g.fillAll();
}

/** Shades what lies outside the band, and frames the band. */
void KurvalisUI::FFTBand::paintCrossovers (juce::Graphics& g) const
{
    const auto width = float (getWidth()), height = float (getHeight());
    const auto lowX = low.getParamValueProp() * width, highX = high.getParamValueProp() * width;
    const auto shade = findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.75f);
    const auto line = findColour (StyleSheet::accentColourId).withAlpha (0.5f);

    const auto paintEdge = [&] (float x, juce::Rectangle<float> outside)
    {
        g.setColour (shade);
        g.fillRect (outside);
        g.setColour (line);
        g.drawVerticalLine (int (x), 0, height);
    };

    if (lowX > 0)
        paintEdge (lowX, { 0, 0, lowX, height });

    if (highX < width)
        paintEdge (highX, { highX, 0, width - highX, height });

    if (highX > lowX)
    {
        g.setColour (line);
        g.drawRect (juce::Rectangle { lowX, 0.0f, highX - lowX, height }, 1);
    }
}

void KurvalisUI::FFTBand::paint_line_at (juce::Graphics& g, float frequencyHz, bool labelled) const
{
    const auto x = int (AudioSpectrumMel.convertTo0to1 (frequencyHz) * float (getWidth()));
    const auto height = getHeight();
    const auto text = findColour (StyleSheet::textColourId);

    if (! labelled)
    {
        g.setColour (text.withAlpha (0.1f));
        g.drawVerticalLine (x, 2, float (height - 2));
        return;
    }

    g.setColour (text.withAlpha (0.3f));
    g.drawVerticalLine (x, 2, float (height - labelHeight));
    // Over the strip's darkest part, as large and as clear as the level scales' figures.
    g.setColour (text);
    g.setFont (uiFont (10).italicised());
    g.drawText (getLabel (frequencyHz), x - 20, height - labelHeight, 40, labelHeight, juce::Justification::centred, true);
}

//==============================================================================
/** Near both lines of a narrow band, the low one is taken. */
KurvalisUI::FFTBand::Drag KurvalisUI::FFTBand::getDragAt (int x) const
{
    const auto width = float (getWidth());
    const auto lowX = low.getParamValueProp() * width, highX = high.getParamValueProp() * width;

    if (std::abs (float (x) - lowX) <= grabDistance)
        return Drag::low;

    if (std::abs (float (x) - highX) <= grabDistance)
        return Drag::high;

    return float (x) > lowX && float (x) < highX ? Drag::band : Drag::none;
}

void KurvalisUI::FFTBand::mouseMove (const juce::MouseEvent& event)
{
    using enum juce::MouseCursor::StandardCursorType;

    switch (getDragAt (event.x))
    {
        case Drag::low: setMouseCursor (LeftEdgeResizeCursor); break;
        case Drag::high: setMouseCursor (RightEdgeResizeCursor); break;
        case Drag::band: setMouseCursor (DraggingHandCursor); break;
        case Drag::none: setMouseCursor (NormalCursor); break;
    }
}

void KurvalisUI::FFTBand::mouseDown (const juce::MouseEvent& event)
{
    drag = getDragAt (event.x);
    loAtPress = low.getValue();
    hiAtPress = high.getValue();
}

/** Across moves, down widens: each of the two crossovers that the press took moves, and never within the gap of the other. */
void KurvalisUI::FFTBand::mouseDrag (const juce::MouseEvent& event)
{
    const auto across = float (event.getDistanceFromDragStartX()) / float (getWidth());
    const auto down = float (event.getDistanceFromDragStartY()) * widenPerPixel;

    if (drag == Drag::low || drag == Drag::band)
    {
        if (! lowGesture)
            lowGesture.emplace (low);

        low.updateValue (std::max (std::min (loAtPress + across - down, high.getValue() - leastGap), 0.0f));
    }

    if (drag == Drag::high || drag == Drag::band)
    {
        if (! highGesture)
            highGesture.emplace (high);

        high.updateValue (std::max (std::min (hiAtPress + across + down, 1.0f), low.getValue() + leastGap));
    }
}

void KurvalisUI::FFTBand::mouseUp (const juce::MouseEvent&)
{
    lowGesture.reset();
    highGesture.reset();
}
} // namespace tessarel
