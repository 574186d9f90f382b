#include "ui/Spectrogram.h"

#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "style/StyleSheet.h"
#include "support/MelScale.h"
#include "ui/Displays.h"
#include "ui/Shine.h"

namespace tessarel
{
namespace
{
constexpr int numFrames = FFT_History::numFrames;
constexpr int maxImageHeight = 720;
constexpr float valueAtFullBrightness = 2.5f;

template <typename Entry>
Entry entryAt (const std::vector<Entry>& entries, double proportion)
{
    const auto index = (double) entries.size() * proportion;
    return index >= 0.0 && index < (double) entries.size() ? entries[(size_t) index] : Entry {};
}

int nextGridLine (int hz)
{
    return hz + (hz < 100 ? 10 : hz < 1000 ? 100 : hz < 10000 ? 1000 : 2000);
}
} // namespace

Spectrogram::Spectrogram (FFT_History* source) : history (*source), image (juce::Image::ARGB, numFrames, maxImageHeight, true)
{
    viewModeBox.addItemList ({ "FFT Mag", "FFT Phase", "FFT Change", "Mel FFT", "Mel Change", "MFCC", "MFCC Change" }, fftMagnitude);
    viewModeBox.setSelectedId (fftMagnitude, juce::dontSendNotification);
    addChildComponent (viewModeBox);
}

void Spectrogram::resized()
{
    if (const auto height = std::min (getHeight(), maxImageHeight); getWidth() > 20 && height > 20 && height != image.getHeight())
        image = juce::Image (juce::Image::ARGB, numFrames, height, true);

    viewModeBox.setBounds (4, 4, 100, 20);
}

float Spectrogram::getSpectralDataForY (const FFT_Frame& frame, float y) const
{
    const auto bin = [&] { return entryAt (frame.bins, AudioSpectrumMel.convertFrom0to1 (y) / history.source.getProcessingRate()); };

    switch (viewModeBox.getSelectedId())
    {
        case fftPhase: return bin().magnitude > 0.01f ? bin().phaseDeviation + 1.0f : 0.0f;
        case fftChange: return bin().magnitudeChange;
        case melFFT:
        case mfccChange: return entryAt (frame.melSpectrum, y);
        case melChange: return entryAt (frame.melChange, y);
        case mfcc: return 0.25f * entryAt (frame.mfcc, y);
        default: return bin().magnitude;
    }
}

void Spectrogram::drawFrame (int index, const FFT_Frame& frame)
{
    // The frame spills into the next column, which its successor then takes over.
    const juce::Image::BitmapData pixels (image, index, 0, std::min (2, numFrames - index), image.getHeight(),
                                          juce::Image::BitmapData::writeOnly);
    auto brightness = 0.0f;

    for (int row = 0; row < pixels.height; ++row)
    {
        const auto y = 1.0f - (float) row / (float) pixels.height;

        if (const auto value = getSpectralDataForY (frame, y); value >= 0.0f)
            brightness = std::min (1.0f, value / valueAtFullBrightness);

        const auto colour = juce::Colours::purple.withRotatedHue (y).withBrightness (brightness);

        for (int x = 0; x < pixels.width; ++x)
            pixels.setPixelColour (x, row, colour);
    }
}

void Spectrogram::paint (juce::Graphics& g)
{
    refreshColors();

    const auto area = getLocalBounds().toFloat();
    const auto writeIndex = history.getWriteIndex();

    for (; lastDrawnIndex != writeIndex; lastDrawnIndex = (lastDrawnIndex + 1) % numFrames)
        history.visitFrame (lastDrawnIndex, [this] (const FFT_Frame& frame) { drawFrame (lastDrawnIndex, frame); });

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::transparentBlack, findColour (StyleSheet::panelColourId), area));
    g.fillAll();
    g.drawImage (image, area);

    const auto x = area.getWidth() * (float) writeIndex / numFrames;
    g.setColour (juce::Colours::gold.withAlpha (0.5f));
    g.drawLine (x, 4.0f, x, area.getBottom() - 4.0f, 2.5f);

    paintInfo (g);
    shine.paint (g, *this);
    paintBevel (g);
}

void Spectrogram::paintInfo (juce::Graphics& g)
{
    g.setFont (uiFont (11.0f));

    for (auto hz = 30; hz <= 20000; hz = nextGridLine (hz))
    {
        const auto y = (int) ((1.0f - AudioSpectrumMel.convertTo0to1 ((float) hz)) * (float) getHeight());

        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawHorizontalLine (y, 30.0f, (float) (getWidth() - 4));

        if (hz == 100 || hz == 1000 || hz == 10000)
        {
            g.setColour (juce::Colours::white.withAlpha (0.3f));
            g.drawText (juce::String (hz), 4, y - 10, 26, 20, juce::Justification::centred);
        }
    }
}

/** A sunken frame, seen from the middle of the monitor: the far edge is lit and the near one shaded. */
void Spectrogram::paintBevel (juce::Graphics& g)
{
    const auto fromMiddle = getScreenBounds().toFloat().getCentre() - getMonitorArea (*this).toFloat().getCentre();
    const auto lightAngle = juce::Point<float>().getAngleToPoint (fromMiddle);
    const auto strength = 0.5f * std::min (1.0f, fromMiddle.getDistanceFromOrigin() / 200.0f);

    const auto area = getLocalBounds().toFloat() - fromMiddle / (float) std::max (1, getScreenBounds().getWidth());
    const auto cornersOf = [] (juce::Rectangle<float> r) {
        return std::array { r.getTopLeft(), r.getTopRight(), r.getBottomRight(), r.getBottomLeft() };
    };
    const auto outer = cornersOf (area.expanded (2.0f)), inner = cornersOf (area.reduced (2.0f));

    // Clockwise from the top.
    for (size_t edge = 0; edge < 4; ++edge)
    {
        const auto next = (edge + 1) % 4;
        const auto facing = std::cos (lightAngle - (float) edge * juce::MathConstants<float>::halfPi);

        juce::Path band;
        band.addQuadrilateral (outer[edge].x, outer[edge].y, outer[next].x, outer[next].y, inner[next].x, inner[next].y, inner[edge].x,
                               inner[edge].y);
        g.setColour (findColour (StyleSheet::panelColourId).withMultipliedBrightness (1.0f + strength * facing));
        g.fillPath (band);
    }
}
} // namespace tessarel
