#include "ui/TriggerButton.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
constexpr float playFraction = 0.4f, lineThickness = 1.5f;

bool holds (const std::function<bool()>& predicate)
{
    return predicate != nullptr && predicate();
}

juce::Colour dimmed (juce::Colour colour)
{
    return colour.withMultipliedBrightness (0.5f).withMultipliedSaturation (0.5f);
}
} // namespace

TriggerButton::TriggerButton (MidiParam* initial) : FW_Button (initial)
{
    startTimer (66);
}

void TriggerButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < getWidth() / 2)
        return FW_Button::mouseDown (e);

    repaint();
    juce::NullCheckedInvocation::invoke (onClick);
}

void TriggerButton::refreshColorsByState (bool on)
{
    auto colour = getMidiParam()->getParam()->getColor();

    if (holds (isActive))
    {
        const auto accent = on ? StyleSheet::getDefault().findColour (StyleSheet::accentColourId) : juce::Colours::lightgrey.darker (0.4f);
        setColour (StyleSheet::accentColourId, accent);
        colour = accent.withMultipliedLightness (0.7f);
    }
    else if (! on)
    {
        colour = dimmed (colour);
    }

    if (isTriggered != nullptr)
        colour = colour.withMultipliedBrightness (1.3f);

    setColour (StyleSheet::outlineColourId, colour);
    setColour (juce::TextButton::buttonColourId, colour.withMultipliedBrightness (0.5f));
    setColour (juce::TextButton::buttonOnColourId, colour);
}

//==============================================================================
void TriggerButton::paint (juce::Graphics& g)
{
    const auto active = holds (isActive), isLit = active && holds (isTriggered);
    auto ink = findColour (StyleSheet::outlineColourId);

    paintAsButton (g, *this, isMouseOver(), isLit, active);

    if (active)
    {
        g.setColour (findColour (StyleSheet::accentColourId));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1), std::max (0.0f, float (getHeight()) / 3 - 2), lineThickness);
        ink = ink.withMultipliedLightness (1.2f);
    }

    if (isActive == nullptr)
        ink = ink.withMultipliedSaturation (0.5f);

    const auto showsHalves = symbol.isEmpty() || isLit || isMouseOver();

    if (symbol.getLength() > 0)
        paintSymbol (g, ink, showsHalves);

    if (showsHalves)
        paintHalves (g, holds (isTriggered) ? ink.brighter (0.4f) : ink, isLit);
}

/** Stretched into the left part of the button; empty when there is no room. */
juce::Path TriggerButton::fitLeft (juce::Path path, float fraction, float inset) const
{
    const juce::Rectangle area (inset, 6.0f, std::trunc (float (getWidth()) * std::min (fraction, 1.0f)) - 8, float (getHeight() - 12));

    if (area.isEmpty() || path.getBounds().isEmpty())
        return {};

    path.applyTransform (path.getTransformToScaleToFit (area, false));
    return path;
}

void TriggerButton::paintSymbol (juce::Graphics& g, juce::Colour ink, bool isCovered) const
{
    if (isCovered)
        ink = ink.withMultipliedAlpha (0.33f).withBrightness (0);

    if (isActive == nullptr)
        ink = dimmed (ink);

    const auto w = float (getWidth());
    g.setGradientFill (
        juce::ColourGradient::horizontal (ink.withMultipliedAlpha (0.66f), 0.33f * w, ink.withMultipliedAlpha (0.1f), 0.7f * w));
    g.strokePath (fitLeft (symbol, symbolFraction, 4), juce::PathStrokeType (lineThickness));
}

void TriggerButton::paintHalves (juce::Graphics& g, juce::Colour ink, bool isLit)
{
    const auto isOverPlay = isMouseOver() && float (getMouseXYRelative().x) < playFraction * float (getWidth());
    const auto play = fitLeft (StyleSheet::getDefault().playIcon.getPath(), playFraction, 6);

    g.setColour (ink.withAlpha (isLit ? 1.0f : 0.25f));
    g.fillPath (play);
    g.setColour (ink.withAlpha (isOverPlay || isLit ? 0.7f : 0.33f));
    g.strokePath (play, juce::PathStrokeType (lineThickness));

    const auto holder = getMidiParam()->getParam();
    const auto icon = isLit ? holder->getOnIcon() : holder->getIcon();
    const auto right = getLocalBounds().removeFromRight (getWidth() / 2);

    if (icon->getPath().isEmpty())
    {
        g.setColour (ink);
        g.setFont (uiFont (13).italicised());
        g.drawText (getName(), right, juce::Justification::centred);
    }
    else if (const auto area = right.reduced (0, 2).withTrimmedRight (8); ! area.isEmpty())
    {
        icon->setStrokeFill (ink);
        icon->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, isOverPlay && ! isLit ? 0.5f : 1.0f);
    }
}
} // namespace tessarel
