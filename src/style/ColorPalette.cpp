#include "style/ColorPalette.h"

namespace tessarel
{

namespace
{
void setLightShades (ColorPalette& p, float brightness)
{
    p.background = p.seed.withBrightness ((brightness - 0.5f) * 0.33f + 0.5f);
    p.deepBackground = p.background.withMultipliedBrightness (0.3f);
    p.panel = p.background.darker (0.1f);
    p.outline = p.panel.darker (0.25f);
    p.strongOutline = p.outline.darker (0.4f);
}

void setDarkShades (ColorPalette& p, float brightness)
{
    p.background = p.seed.withBrightness (brightness * 0.3f + 0.1f);
    p.deepBackground = p.background.darker (0.25f);
    p.panel = p.background.brighter (0.1f);
    p.outline = p.panel.brighter (0.25f);
    p.strongOutline = p.outline.brighter (0.1f);
}

// The further back a surface lies, the greyer it is and the further its hue strays from the seed.
void tintShades (ColorPalette& p, float saturation)
{
    p.strongOutline = p.strongOutline.withSaturation (saturation);

    for (auto* colour : { &p.outline, &p.panel })
        *colour = colour->withSaturation (0.8f * saturation).withRotatedHue (0.02f);

    for (auto* colour : { &p.background, &p.deepBackground })
        *colour = colour->withSaturation (0.6f * saturation).withRotatedHue (0.04f);
}

juce::Colour accentFor (juce::Colour seed)
{
    return seed.withRotatedHue (0.5f)
        .withSaturation (juce::jlimit (0.5f, 1.0f, seed.getSaturation()))
        .withBrightness (0.8f)
        .interpolatedWith (juce::Colours::goldenrod, 0.15f);
}
} // namespace

ColorPalette ColorPalette::fromSeed (juce::Colour seed)
{
    ColorPalette p;
    p.source = p.seed = seed.withAlpha (1.0f);

    if (const auto brightness = p.seed.getBrightness(); brightness >= 0.5f)
        setLightShades (p, brightness);
    else
        setDarkShades (p, brightness);

    p.text = p.secondaryText = p.textCopy = p.outline.withLightness (0.95f).withAlpha (0.9f);
    tintShades (p, p.seed.getSaturation());
    p.outlineCopy = p.outline;

    p.accent = accentFor (p.seed);
    p.accentBlend25 = p.text.interpolatedWith (p.accent, 0.25f);
    p.accentBlend50 = p.text.interpolatedWith (p.accent, 0.5f);
    p.accentBlend75 = p.text.interpolatedWith (p.accent, 0.75f);
    return p;
}

} // namespace tessarel
