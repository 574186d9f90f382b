#include "core/MySharedData.h"
#include "style/StyleSheet.h"
#include "ui/FW_Slider.h"
#include "ui/Shine.h"

namespace tessarel
{
/** One paint of a bound slider: the parameter's state, read once, and the five presentations of it. */
class FW_Slider::Painter
{
public:
    Painter (FW_Slider& owner, juce::Graphics& graphics) : slider (owner), g (graphics)
    {
        tint = holder->getColor().withBrightness (0.75f).withMultipliedSaturation (slider.isEnabled() ? 1.0f : 0.5f);

        const auto lit = [&] (float brightness) { return tint.withMultipliedBrightness (brightness * (isHovered ? 1.3f : 1.0f)); };
        mainColour = lit (1.0f);
        midColour = lit (0.5f);
        darkColour = lit (0.25f);

        if (param.isMidiLearnEnabled())
            for (auto* colour : { &tint, &mainColour, &midColour, &darkColour })
                *colour = colour->interpolatedWith (param.isMappedToMidi() ? juce::Colours::orange : juce::Colours::green, 0.3f);
    }

    void paint()
    {
        if (slider.isButtonMode())
            paintButton();
        else if (! slider.isRotaryFamily())
            width > height ? paintHorizontalFader() : paintVerticalFader();
        else if (slider.getShape() == Shape::knob)
            paintKnob();
        else
            paintBar();
    }

    void paintLinkOverlay()
    {
        const auto isLinked = holder->hasAnyModLinks();
        const auto colour = isHovered ? slider.sharedData->linkColour : isLinked ? modulationColour : juce::Colours::white;

        g.fillAll (colour.withAlpha (isHovered || isLinked ? 0.3f : 0.125f));

        if (isHovered)
        {
            g.setColour (colour.withAlpha (1.0f));
            g.drawRect (slider.getLocalBounds());
        }
    }

private:
    using Box = juce::Rectangle<float>;
    using Gradient = juce::ColourGradient;

    static constexpr float ringHole = 0.8f; // As a proportion of the knob's radius.

    static juce::Path arc (Box area, float from, float to, float hole)
    {
        juce::Path path;
        path.addPieSegment (area, knobAngle (std::min (from, to)), knobAngle (std::max (from, to)), hole);
        return path;
    }

    static juce::Colour recordingColour() { return juce::Colours::red.withAlpha (0.5f); }
    static float limited (float position) { return juce::jlimit (0.0f, 1.0f, position); }

    juce::Colour colourOf (int id) const { return slider.findColour (id); }

    //==============================================================================
    void paintKnob()
    {
        const auto size = std::min (width - 8.0f, height - 18.0f);

        if (size < 10.0f || width < 26.0f || std::isnan (value))
            return;

        const Box area (std::floor (width / 2.0f) - size / 2.0f, 4.0f, size, size);
        slider.artwork.drawTrack (g, area, tint, colourOf (StyleSheet::deepBackgroundColourId));

        g.setColour (holder->recording ? recordingColour() : mainColour.withBrightness (0.35f + 0.65f * value));
        g.fillPath (arc (area, 0.0f, value, ringHole));

        if (const auto range = param.getCurrentRange(); range != param.getMaxRange())
        {
            g.setColour (juce::Colours::yellow.withAlpha (0.3f));
            g.fillPath (arc (area, param.convertTo0to1 (range.getStart()), param.convertTo0to1 (range.getEnd()), ringHole));
        }

        if (const auto modulated = limited (value + modulation); modulated != value)
        {
            g.setColour (modulationColour.withAlpha (0.5f));
            g.fillPath (arc (area, value, modulated, 0.45f));
            g.setColour (modulationColour.withAlpha (1.0f));
            g.strokePath (arc (area, value, modulated, ringHole), juce::PathStrokeType (1.0f));
        }

        slider.artwork.drawCap (g, area, tint, value, getLightAngle (slider));
    }

    //==============================================================================
    void paintBar()
    {
        const juce::Graphics::ScopedSaveState state (g);

        if (slider.getShape() == Shape::tall)
            g.addTransform (upwards (slider.getHeight()));

        const Box bar (std::max (width, height), std::min (width, height));
        const auto length = bar.getWidth();
        const auto fill = bar.reduced (1.5f);
        const auto valueColour = midColour.withMultipliedBrightness (0.4f * value + 0.5f);

        g.fillAll (colourOf (StyleSheet::deepBackgroundColourId));
        g.setColour (valueColour);
        g.fillRect (fill.withWidth (value * length));

        if (holder->recording)
        {
            g.setColour (recordingColour());
            g.fillRect (fill.withWidth (std::max (0.0f, (length - 8.0f) * value)));
        }
        else if (modulation != 0.0f)
        {
            const auto span = juce::Range<float>::between (value * length, limited (value + modulation) * length);
            paintModulation (fill.withX (span.getStart()).withWidth (span.getLength()), { value * length, 0.0f },
                             { (value + modulation) * length, 0.0f }, 0.33f);
        }

        g.setGradientFill (
            Gradient::vertical (juce::Colours::black.withAlpha (0.2f), valueColour.withBrightness (0.8f).withAlpha (0.2f), bar));
        g.drawRect (bar.expanded (0.5f), 1.0f);
    }

    /** A span that grows stronger towards the modulated end. */
    void paintModulation (Box span, juce::Point<float> from, juce::Point<float> to, float alpha)
    {
        if (span.isEmpty())
            return;

        g.setGradientFill ({ modulationColour.withAlpha (0.0f), from, modulationColour.withAlpha (alpha), to, false });
        g.fillRect (span);
        g.drawRect (span, 2.0f);
    }

    //==============================================================================
    /** A fader shows the value itself, where a knob shows its mirror image when inverted. */
    float faderSign() const { return param.isOrientationInverted() ? -1.0f : 1.0f; }
    float faderPosition() const { return param.isOrientationInverted() ? 1.0f - value : value; }

    void paintHorizontalFader()
    {
        const auto deep = colourOf (StyleSheet::deepBackgroundColourId), outline = colourOf (StyleSheet::outlineColourId);
        const auto background = colourOf (StyleSheet::backgroundColourId);

        const Box groove (2.0f, height / 2.0f - 5.0f, width - 4.0f, 10.0f);
        g.setColour (deep.withAlpha (0.75f));
        g.fillRoundedRectangle (groove, 5.0f);
        g.setGradientFill (Gradient::vertical (background, colourOf (StyleSheet::panelColourId), groove));
        g.drawRoundedRectangle (groove, 5.0f, 1.0f);

        const Box thumb (std::max (0.0f, std::min (faderPosition() * width, width - 6.0f) - 6.0f), 1.0f, 12.0f, height - 2.0f);
        g.setColour (background);
        g.fillRoundedRectangle (thumb, 5.0f);
        g.setGradientFill (Gradient::vertical (outline, deep, thumb));
        g.drawRoundedRectangle (thumb, 5.0f, 1.0f);
        g.setGradientFill (Gradient::vertical (deep, outline, thumb));
        g.drawRoundedRectangle (thumb.reduced (1.0f), 4.0f, 1.0f);
    }

    void paintVerticalFader()
    {
        const auto top = (float) slider.label.getHeight();
        const Box groove (width / 2.0f - 3.0f, top + 2.0f, 6.0f, height - 4.0f - top);

        if (height < 28.0f || groove.getHeight() < 20.0f)
            return;

        const auto deep = colourOf (StyleSheet::deepBackgroundColourId).withAlpha (0.66f);
        const auto lifted = [&] (float amount) { return deep.withBrightness (std::fmod (deep.getBrightness() + amount, 1.0f)); };

        g.setColour (deep);
        g.fillRoundedRectangle (groove, 3.0f);
        g.setGradientFill (Gradient::vertical (lifted (0.3f), lifted (0.5f), groove));
        g.drawRoundedRectangle (groove, 3.0f, 1.3f);

        const auto yOf = [&] (float position) { return groove.getBottom() - limited (position) * groove.getHeight(); };
        const auto thumbHeight = height / 20.0f >= 11.0f ? height / 20.0f : 10.0f;
        const auto y = juce::jlimit (top + thumbHeight / 2.0f + 1.0f, height - thumbHeight / 2.0f - 1.0f, yOf (faderPosition()));

        if (modulation != 0.0f)
        {
            const auto end = yOf (faderPosition() + faderSign() * modulation);
            paintModulation ({ width / 2.0f - 2.0f, std::min (y, end), 4.0f, std::abs (end - y) }, { 0.0f, y }, { 0.0f, end }, 0.5f);
        }

        const Box thumb (0.0f, y - thumbHeight / 2.0f, width - 2.0f, thumbHeight);
        const auto corner = std::min (thumb.getWidth(), thumbHeight) / 2.0f;
        const auto shadeTo = colourOf (StyleSheet::backgroundColourId).withAlpha (0.6f);
        const auto shaded = [&] (juce::Colour from)
        { return Gradient::vertical (from, y + 0.1f * thumbHeight, shadeTo, y + 0.8f * thumbHeight); };

        g.setGradientFill (shaded (darkColour.withAlpha (0.9f)));
        g.fillRoundedRectangle (thumb, corner);
        g.setGradientFill (shaded (colourOf (StyleSheet::outlineColourId).withMultipliedBrightness (1.25f)));
        g.drawRoundedRectangle (thumb, corner, 1.25f);
    }

    //==============================================================================
    void paintButton()
    {
        Box area (width, height);

        if (slider.isSwitchAmongKnobs())
            area = area.withBottom (slider.getLabel().getY());
        else if (height > 24.0f)
        {
            g.setColour (colourOf (StyleSheet::textColourId).withAlpha (0.7f));
            g.setFont (uiFont (10.0f));
            g.drawText (slider.getName(), area.removeFromTop (12.0f).withHeight (10.0f), juce::Justification::centred);
        }

        const auto isOn = value == 1.0f;
        const auto icon = isOn ? holder->getOnIcon() : holder->getIcon();
        constexpr auto placement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

        // A parameter without icons still has to show its state.
        if (icon->getPath().isEmpty())
            icon->setPath (StyleSheet::getDefault().powerIcon.getPath());

        icon->drawWithin (g, area.reduced (2.0f), placement, isOn || ! holder->getOnIcon()->getPath().isEmpty() ? 1.0f : 0.5f);
    }

    //==============================================================================
    FW_Slider& slider;
    juce::Graphics& g;

    const MidiParam& param = *slider.param;
    const ParameterValueObject::Ptr holder = param.getParam();
    const float value = param.getValue(), modulation = param.getVisualModValue();
    const float width = (float) slider.getWidth(), height = (float) slider.getHeight();
    const bool isHovered = slider.isEnabled() && slider.isMouseOverOrDragging (true);
    const juce::Colour modulationColour = param.getModulationColour();

    juce::Colour tint; ///< `mainColour` without the hover, which the cached artwork does not show.
    juce::Colour mainColour, midColour, darkColour;
};

juce::AffineTransform FW_Slider::upwards (int height)
{
    return { 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, (float) height };
}

void FW_Slider::paint (juce::Graphics& g)
{
    refreshColors();

    if (param == nullptr)
        return g.fillAll (findColour (StyleSheet::deepBackgroundColourId).withAlpha (0.75f));

    followParamState();

    if (getWidth() < 5 || getHeight() < 5 || labelStyle)
        return;

    Painter painter (*this, g);
    painter.paint();

    if (sharedData->linkMode)
        painter.paintLinkOverlay();
}
} // namespace tessarel
