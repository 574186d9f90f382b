#include "ui/Shine.h"

#include "style/StyleSheet.h"
#include "ui/Displays.h"
#include "ui/ImageOps.h"

namespace tessarel
{
float getLightAngle (const juce::Component& component)
{
    const auto monitor = getMonitorArea (component);
    const auto light = juce::Point (monitor.getCentreX(), monitor.getY()).toFloat();
    return component.getScreenBounds().toFloat().getCentre().getAngleToPoint (light);
}

namespace
{
/** None for a component without area. */
std::optional<juce::ColourGradient> getGlare (const juce::Component& component)
{
    const auto half = component.getLocalBounds().getCentre().toFloat();
    const auto spot = half.getPointOnCircumference (1.25f * std::min (half.x, half.y), getLightAngle (component));
    const auto reach = 0.9f * std::max (half.x, half.y);

    if (reach <= 0.0f)
        return {};

    const auto light = component.findColour (StyleSheet::outlineColourId).interpolatedWith (juce::Colours::white, 0.33f);

    juce::ColourGradient glare (light.withAlpha (0.05f), spot, juce::Colours::black.withAlpha (0.05f), spot.translated (reach, reach),
                                true);
    glare.addColour (0.4, light.withRotatedHue (0.1f).withAlpha (0.0f));
    glare.addColour (0.6, light.withRotatedHue (0.15f).withAlpha (0.0f));
    return glare;
}

void fillWith (juce::Graphics& g, const juce::ColourGradient& glare, juce::Rectangle<int> area)
{
    g.setGradientFill (glare);
    g.fillRect (area);
}
} // namespace

void paintShine (juce::Graphics& g, const juce::Component* component)
{
    if (const auto glare = getGlare (*component))
        fillWith (g, *glare, component->getLocalBounds());
}

std::optional<bool> CachedShine::followGlare (const juce::Component& component)
{
    const auto glare = getGlare (component);

    if (! glare.has_value())
        return {};

    return *glare != std::exchange (drawnGlare, *glare);
}

bool CachedShine::isStale (const juce::Component& component) const
{
    const auto glare = getGlare (component);
    return glare.has_value() && *glare != drawnGlare;
}

void CachedShine::render (juce::Graphics& g, const juce::Component& component) const
{
    fillWith (g, drawnGlare, component.getLocalBounds());
}

void CachedShine::paint (juce::Graphics& g, const juce::Component& component)
{
    if (const auto isStale = followGlare (component))
        layer.paint (g, component.getLocalBounds(), *isStale, juce::Image::ARGB,
                     [&] (auto& layerGraphics) { render (layerGraphics, component); });
}

void CachedShine::paintOver (juce::Image& picture, const juce::Component& component)
{
    jassert (picture.getBounds() == component.getLocalBounds());

    if (const auto isStale = followGlare (component))
        drawImageOver (picture, layer.getPicture (component.getLocalBounds(), 1.0f, *isStale, juce::Image::ARGB,
                                                  [&] (auto& layerGraphics) { render (layerGraphics, component); }));
}
} // namespace tessarel
