#include "ui/AdBox.h"

#include "style/StyleSheet.h"
#include "support/Links.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr float chanceOfShowing = 0.05f, cornerSize = 4;
constexpr int closingFadeMs = 2500, linkWidth = 100;
} // namespace

AdBox::AdBox()
{
    closeButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    const auto offer = client.get_PluginAPI_Ad();
    headline = offer["headline"];

    // A picture that is still on its way is for the next panel.
    if (const juce::URL picture (offer["image_url"].toString()); API_Adaptor::check_image_downloaded (picture))
        offerImage = juce::ImageFileFormat::loadFrom (getLocalFileForDownload (picture));

    addLink ("Download", offer["download_link"]);
    addLink ("Read More", offer["view_link"]);

    setVisible (juce::Random::getSystemRandom().nextFloat() < chanceOfShowing);
    setAlwaysOnTop (true);
    setRepaintsOnMouseActivity (true);
}

void AdBox::addLink (const juce::String& text, const juce::String& address)
{
    if (! isWebAddress (address))
        return;

    // Given the address, the button would open it through a shell.
    auto* link = links.add (new juce::HyperlinkButton (text, {}));
    link->onClick = [address] { openLink (address); };
    link->setTooltip (address);
    link->setFont (uiFont (15).boldened(), true);
    addAndMakeVisible (link);
}

void AdBox::close()
{
    // The desktop's animator, since the fading picture outlives the panel.
    juce::Desktop::getInstance().getAnimator().fadeOut (this, closingFadeMs);
    delete this;
}

void AdBox::resized()
{
    closeButton.setBounds (getWidth() - 100, getHeight() - 30, 60, 25);

    for (auto x = closeButton.getX(); auto* link : links)
        link->setBounds (x -= linkWidth, closeButton.getY(), linkWidth, closeButton.getHeight());
}

//==============================================================================
juce::ColourGradient AdBox::makeVerticalGradient (juce::Colour top, juce::Colour bottom) const
{
    return juce::ColourGradient::vertical (top, 0, hueByPosition (bottom, float (getWidth())), float (getHeight()));
}

void AdBox::paint (juce::Graphics& g)
{
    refreshColors();

    const auto bounds = getLocalBounds().toFloat();
    const auto background = findColour (StyleSheet::backgroundColourId), edge = findColour (StyleSheet::strongOutlineColourId);

    g.setGradientFill (makeVerticalGradient (background, background.withMultipliedBrightness (0.75f)));
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setGradientFill (makeVerticalGradient (edge, edge.withMultipliedBrightness (1.2f)));
    g.drawRoundedRectangle (bounds.reduced (0.75f), cornerSize, 1.5f);

    if (offerImage.isValid())
    {
        paintOffer (g);
        paintFrame (g);
    }
}

void AdBox::paintOffer (juce::Graphics& g) const
{
    g.setColour (juce::Colours::black);
    g.drawImage (offerImage, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillRect (2, getHeight() - 32, std::max (0, getWidth() - 4), 30);

    g.setColour (findColour (StyleSheet::accentColourId));
    g.drawFittedText (headline, 8, getHeight() - 29, getWidth() / 2, 25, juce::Justification::centredLeft, 1, 1.0f);
}

void AdBox::paintFrame (juce::Graphics& g) const
{
    if (getWidth() < 8 || getHeight() < 8)
        return;

    const auto isOver = isMouseOverOrDragging(), hasFocus = hasKeyboardFocus (false);
    const auto topLift = 0.5f * (isOver ? 1.2f : 1) * (hasFocus ? 1.4f : 1), bottomLift = (isOver ? 1.25f : 1) * (hasFocus ? 1.5f : 1);

    g.setGradientFill (makeVerticalGradient (findColour (StyleSheet::outlineColourId).withMultipliedBrightness (topLift),
                                             findColour (StyleSheet::panelColourId).withMultipliedBrightness (bottomLift)));
    g.drawRect (getLocalBounds(), 2);
}
} // namespace tessarel
