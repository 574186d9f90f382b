#include "shell/NotificationScreen.h"

#include "core/InternalPlugin.h"
#include "style/Drawing.h"
#include "style/StyleSheet.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
namespace
{
constexpr auto cornerSize = 4.0f;
}

NotificationScreen::NotificationScreen (InternalPlugin* watched) : processor (watched)
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (false, false);
}

NotificationScreen::~NotificationScreen() = default;

bool NotificationScreen::followProcessor()
{
    constexpr auto maxDots = 4;

    if (processor == nullptr)
        notice = {};
    else
        notice = processor->apiAdaptor->uploading ? " Uploading " : processor->isSaving() ? " Saving " : "";

    numDots = notice.isEmpty() ? 0 : numDots % maxDots + 1;
    setVisible (notice.isNotEmpty());
    repaint();
    return isVisible();
}

void NotificationScreen::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (StyleSheet::backgroundColourId).withAlpha (0.5f));

    const auto box = getLocalBounds().withSizeKeepingCentre (std::min (210, getWidth() / 2), std::min (90, getHeight() / 2));
    g.setColour (findColour (StyleSheet::panelColourId));
    g.fillRoundedRectangle (box.toFloat().reduced (1), cornerSize);
    paintBevel (g, box.toFloat());

    const auto dots = juce::String::repeatedString (".", numDots);
    g.setColour (findColour (StyleSheet::textColourId));
    g.drawText (dots + notice + dots, box, juce::Justification::centred);
}

void NotificationScreen::paintBevel (juce::Graphics& g, juce::Rectangle<float> box) const
{
    const auto panel = findColour (StyleSheet::panelColourId);
    const auto light = hueByPosition (panel.withMultipliedBrightness (1.35f), box.getX());
    const auto dark = hueByPosition (panel.withMultipliedBrightness (0.75f), box.getRight());
    const juce::Point size (box.getWidth(), box.getHeight());

    for (const auto& [near, far, inset] : { std::tuple (light, dark, 1.5f), { dark, light, 0.75f } })
    {
        g.setGradientFill ({ near, size * 0.2f, far, size * 0.9f, true });
        g.drawRoundedRectangle (box.reduced (inset), cornerSize, 1.5f);
    }
}
} // namespace tessarel
