#include "editors/StutterViewer.h"

#include "effects/GlitchProcessor.h"
#include "style/StyleSheet.h"
#include "ui/Shine.h"

namespace tessarel
{
StutterViewer::StutterViewer (GlitchProcessor* source) : glitch (*source)
{
    setOpaque (true);
}

// What it shows is recorded and played by the audio thread. The shine follows the place on the screen.
bool StutterViewer::followGlitch()
{
    addProcessorFigures (figures.begin(), glitch)
        .add (glitch.getPlayPosPercent())
        .add (glitch.getMeasureSamples())
        .add (glitch.sliceStart.load())
        .add (glitch.sliceEnd.load())
        .add (getScreenPosition());

    if (! figures.changed())
        return false;

    repaint();
    return true;
}

void StutterViewer::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::deepBackgroundColourId));

    if (getWidth() < 50 || getHeight() < 10)
        return;

    paintEnvelope (g);
    paintSlice (g);
    drawMark (g, glitch.getPlayPosPercent() * float (getWidth()), StyleSheet::accentColourId);
    shine.paint (g, *this);

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.6f));
    g.setFont (uiFont (12).italicised());
    g.drawText ("Input", 4, 2, 50, 12, juce::Justification::centredLeft);
}

// 0 at -54 dB, and 0.6 at full scale.
float StutterViewer::getLevelOfColumn (int x) const
{
    const auto length = glitch.captureBuffer.getNumSamples();
    const auto rms = glitch.captureBuffer.getRMSLevel (0, int (double (length) * x / getWidth()), length / getWidth());
    return rms > 0 && std::isfinite (rms) ? std::max ((std::log2 (rms) + 9) / 15, 0.0f) : 0.0f;
}

void StutterViewer::paintEnvelope (juce::Graphics& g) const
{
    const auto width = float (getWidth()), height = float (getHeight()), middle = float (getHeight() / 2);
    const auto base = findColour (StyleSheet::deepBackgroundColourId).withRotatedHue (0.1f).withBrightness (0.7f).withSaturation (0.7f);

    auto fill = juce::ColourGradient::horizontal (base, 0, base, width);
    juce::Path envelope;
    envelope.startNewSubPath (0, middle);

    for (int x = 1; x < getWidth() - 1; ++x)
    {
        const auto level = getLevelOfColumn (x);
        const auto fade = 1 - std::abs (2 * float (x) / width - 1);

        fill.addColour (float (x) / width,
                        base.withBrightness (0.2f + 0.8f * level).withRotatedHue (0.3f * (1 - level)).withMultipliedBrightness (fade));
        envelope.lineTo (float (x), middle * (1 - level));
    }

    envelope.lineTo (width, middle);
    envelope.addPath (juce::Path (envelope), juce::AffineTransform::verticalFlip (height));

    g.setGradientFill (fill);
    g.fillPath (envelope);
    g.drawHorizontalLine (int (middle), 0, width);

    const auto outline = base.withBrightness (1).withSaturation (0.5f);
    g.setGradientFill (
        { outline, width / 2, middle, outline.withRotatedHue (0.15f).withMultipliedBrightness (0.4f), width / 4, height, true });
    g.strokePath (envelope, juce::PathStrokeType (1.5f));
}

void StutterViewer::paintSlice (juce::Graphics& g) const
{
    const auto area = getLocalBounds().toFloat();
    const auto measure = std::max (glitch.getMeasureSamples(), 1);
    const auto xOf = [&] (int position)
    { return area.getWidth() * float (juce::negativeAwareModulo (position, measure)) / float (measure); };
    const auto start = xOf (glitch.sliceStart), end = xOf (glitch.sliceEnd);

    drawMark (g, start, StyleSheet::outlineColourId);
    drawMark (g, end, StyleSheet::outlineColourId);
    g.setColour (findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.75f));

    if (start > end)
        return g.fillRect (area.withLeft (end).withRight (start));

    g.fillRect (area.withRight (start));
    g.fillRect (area.withLeft (end));
}

void StutterViewer::drawMark (juce::Graphics& g, float x, int colourId) const
{
    g.setColour (findColour (colourId));
    g.drawVerticalLine (int (x), 2, float (getHeight() - 2));
}
} // namespace tessarel
