// How StyleSheet draws a juce::Slider. Parameter knobs draw themselves.

#include "style/StyleSheet.h"

namespace tessarel
{

namespace
{
using Gradient = juce::ColourGradient;

struct ThumbColours
{
    explicit ThumbColours (const juce::Slider& slider)
    {
        const auto find = [&] (int id) { return hueByPosition (slider.findColour (id), 1.1f * (float) slider.getX()); };

        background = find (StyleSheet::backgroundColourId);
        outline = find (StyleSheet::outlineColourId);
        panel = find (StyleSheet::panelColourId);
        text = find (StyleSheet::textColourId);
    }

    juce::Colour background, outline, panel, text;
};

float proportionOf (juce::Slider& slider, double value)
{
    return (float) slider.valueToProportionOfLength (value);
}

void drawHorizontalThumb (juce::Graphics& g, int width, int height, float sliderPos, const ThumbColours& colours)
{
    const auto quarter = height / 4;
    const auto centre = std::max (quarter, std::min ((int) sliderPos, width - quarter));
    const auto body = juce::Rectangle (centre - quarter, 0, height / 2, height).toFloat();

    auto shading = Gradient::vertical (colours.outline, colours.panel, body);
    shading.addColour (0.3, colours.background);
    shading.addColour (0.6, colours.background);
    g.setGradientFill (shading);
    g.fillRoundedRectangle (body, 6.0f);

    g.setGradientFill (Gradient::vertical (colours.background, colours.outline, body));

    for (int grip = -2; grip <= 2; ++grip)
    {
        const auto x = (float) (centre + grip * (height / 12));
        g.drawLine (x, 4.0f, x, body.getBottom() - 4.0f, 0.7f);
    }

    const auto lightX = (float) (centre + quarter);
    g.setGradientFill (Gradient (colours.text, lightX, 0.0f, colours.background, lightX, body.getBottom(), true));
    g.drawRoundedRectangle (body.reduced (0.0f, 1.0f), 6.0f, 0.5f);
}

void drawVerticalThumb (juce::Graphics& g, int width, int height, float proportion, const ThumbColours& colours)
{
    const auto size = std::min (width, 35), quarter = size / 4;

    if (quarter >= height - quarter)
        return;

    const auto y = juce::jlimit (quarter, height - quarter, (int) ((1.0f - proportion) * (float) height));
    const auto left = width / 2 - size / 2;
    const auto upper = juce::Rectangle (left, y - quarter, size, quarter).toFloat();
    const auto lower = upper.withY ((float) y);

    g.setGradientFill (Gradient::vertical (colours.text, colours.background, upper));
    g.fillRoundedRectangle (upper, 4.0f);
    g.setGradientFill (Gradient::vertical (colours.background, colours.panel, lower));
    g.fillRoundedRectangle (lower, 4.0f);

    g.setColour (colours.background);
    g.drawRoundedRectangle (upper.withY ((float) (y - size / 8)).reduced (3.0f, 0.0f), 4.0f, 1.0f);
}

void drawTwoValueSlider (juce::Graphics& g, const juce::LookAndFeel& look, const juce::Slider& slider, juce::Rectangle<int> region,
                         juce::Range<float> selected)
{
    const auto origin = region.getPosition();
    const auto area = slider.getLocalBounds().withPosition (origin).toFloat();
    const auto width = slider.getWidth(), height = slider.getHeight();

    // Across, the handles move over the slider's region, which leaves room for them at either end: the track spans the same, so
    // that at the full range they stand at its ends.
    const auto track =
        juce::Rectangle (origin.x, origin.y + height / 4, slider.isHorizontal() ? region.getWidth() : width, height / 2).toFloat();

    g.setColour (look.findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.5f));
    g.fillRoundedRectangle (track, 4.0f);

    const auto text = look.findColour (StyleSheet::textColourId);
    const auto strength = slider.isEnabled() ? 1.0f : 0.5f;

    g.setColour (text.withAlpha (0.5f * strength));

    if (slider.isVertical())
        g.fillRoundedRectangle ((float) (origin.x + width / 4), selected.getStart(), (float) (width / 2), selected.getLength(), 4.0f);
    else
        g.fillRoundedRectangle (track.withX (selected.getStart()).withWidth (selected.getLength()), 4.0f);

    g.setColour (text.withMultipliedBrightness (strength));

    for (const auto edge : { selected.getStart(), selected.getEnd() })
    {
        if (slider.isVertical())
            g.drawLine (area.getX(), edge, area.getRight(), edge, 3.0f);
        else
            g.drawLine (edge, area.getY(), edge, area.getBottom(), 3.0f);
    }
}

// The part of the track between two proportions of its length.
juce::Rectangle<float> trackSpan (const juce::Slider& slider, juce::Range<float> span)
{
    const auto width = slider.getWidth(), height = slider.getHeight();

    if (slider.isHorizontal())
        return { span.getStart() * (float) width, (float) (height / 4), span.getLength() * (float) width, (float) (height / 2) };

    return { (float) (width / 4), (1.0f - span.getEnd()) * (float) height, (float) (width / 2), span.getLength() * (float) height };
}
} // namespace

void StyleSheet::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float minSliderPos, float maxSliderPos,
                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    slider.setAlpha (slider.isEnabled() ? 1.0f : 0.5f);

    if (slider.isTwoValue())
        return drawTwoValueSlider (g, *this, slider, { x, y, width, height }, juce::Range<float>::between (minSliderPos, maxSliderPos));

    const auto isBipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto zero = isBipolar ? proportionOf (slider, 0.0) : 0.0f;
    const auto value = proportionOf (slider, slider.getValue());

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRect (trackSpan (slider, { 0.0f, 1.0f }));
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (trackSpan (slider, juce::Range<float>::between (zero, value)));

    const auto length = slider.isHorizontal() ? slider.getWidth() : slider.getHeight();
    drawLinearSliderThumb (g, x, y, slider.getWidth(), slider.getHeight(), (float) length * value, minSliderPos, maxSliderPos, style,
                           slider);
}

void StyleSheet::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                             juce::Slider::SliderStyle, juce::Slider&)
{
    g.setColour (juce::Colours::green);
    g.fillRect (x, y, width, height);
}

void StyleSheet::drawLinearSliderThumb (juce::Graphics& g, int, int y, int width, int height, float sliderPos, float, float,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style == juce::Slider::LinearBar)
    {
        g.setColour (juce::Colours::white.withAlpha (0.66f));
        g.drawVerticalLine ((int) sliderPos, (float) (y + 2), (float) (height - 2));
    }
    else if (style == juce::Slider::LinearHorizontal)
    {
        drawHorizontalThumb (g, width, height, sliderPos, ThumbColours (slider));
    }
    else
    {
        drawVerticalThumb (g, width, height, proportionOf (slider, slider.getValue()), ThumbColours (slider));
    }
}

void StyleSheet::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float startAngle, float endAngle,
                                   juce::Slider& slider)
{
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    const auto bounds = slider.getLocalBounds();

    const auto strokeArc = [&, box = bounds.reduced (3).toFloat()] (float toAngle, int colourId)
    {
        juce::Path arc;
        arc.addArc (box.getX(), box.getY(), box.getWidth(), box.getHeight(), startAngle, toAngle, true);
        g.setColour (slider.findColour (colourId));
        g.strokePath (arc, juce::PathStrokeType (6.0f));
    };

    strokeArc (endAngle, deepBackgroundColourId);
    strokeArc (juce::jmap (sliderPos, startAngle, endAngle), outlineColourId);

    const auto text = slider.findColour (textColourId);
    g.setColour (text.withAlpha (0.6f));
    g.drawText (slider.getName(), bounds.withHeight (bounds.getHeight() / 2), juce::Justification::centred);
    g.setColour (text);

    // A long value is drawn smaller rather than cut short: "2500ms" in a small knob.
    const auto value = slider.getTextFromValue (slider.getValue());
    const auto room = (float) bounds.getWidth() - 2, valueWidth = juce::GlyphArrangement::getStringWidth (g.getCurrentFont(), value);

    if (valueWidth > room && room > 0)
        g.setFont (g.getCurrentFont().withHeight (g.getCurrentFont().getHeight() * room / valueWidth));

    g.drawText (value, bounds, juce::Justification::centred);
}

} // namespace tessarel
