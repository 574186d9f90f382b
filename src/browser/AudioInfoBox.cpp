#include "browser/AudioInfoBox.h"

#include "browser/Records.h"
#include "style/MessageWindow.h"
#include "style/StyleSheet.h"
#include "support/Trees.h"
#include "ui/ItemText.h"

namespace tessarel
{
namespace
{
const juce::Identifier priceKey ("price"), packIdKey ("pack_id");

/** What an item without a price is taken to cost. */
constexpr double unknownPrice = 1e7;

constexpr int lineHeight = 16, linePitch = 18, buttonHeight = 25;
constexpr float cornerSize = 4;

juce::String describeFigure (const juce::String& key, const juce::String& value)
{
    if (key == "price")
        return value == "0" || value == "$0.00" ? "Free" : "$" + juce::String (priceOf (value), 2);

    return key == "length" ? formatDuration (value.getIntValue()) : value;
}

void setUpButton (juce::TextButton& button, juce::Colour onColour, juce::Colour textColour)
{
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setColour (juce::TextButton::textColourOnId, textColour);
    button.setColour (juce::TextButton::textColourOffId, textColour);
}
} // namespace

AudioInfoBox::AudioInfoBox (const juce::ValueTree& shown) : model (shown)
{
    using namespace juce::Colours;

    setUpButton (buyClipButton, darkblue.withMultipliedBrightness (0.7f), lightblue);
    setUpButton (buyPackButton, indigo.withMultipliedBrightness (0.6f), purple.withSaturation (0.3f).withBrightness (0.9f));
    setUpButton (viewPackButton, darkorange.withMultipliedBrightness (0.4f), gold.withSaturation (0.3f).withBrightness (0.9f));

    buyClipButton.onClick = [this] { buyClip(); };
    buyPackButton.onClick = [this] { buyPack(); };

    for (auto* child : std::initializer_list<Component*> { &buyClipButton, &buyPackButton, &viewPackButton, &thumbnailBox, &artworkBox })
        addChildComponent (child);

    setOpaque (true);
    model.addListener (this);
    api.addChangeListener (this);
}

//==============================================================================
void AudioInfoBox::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    // A clip may name its pack too, and must not be taken for one.
    if (const auto item = model.getChild (0); item.hasProperty ("audio_file"))
    {
        clipInfo = item;
        packInfo = {};
        api.getClipInfo (storeIdOf (item), false, false);
    }
    else if (item.hasProperty ("pack_name"))
    {
        clipInfo = {};
        packInfo = item;
    }

    layOut();
}

/** A reply about anything but what is shown now is late, and is dropped: the buttons must buy what the user chose. */
void AudioInfoBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    for (const auto& reply : api.getResponses())
    {
        if (reply.isFrom (endpoint::getAudioInfo))
            takeClipReply (reply.tree);
        else if (reply.isFrom (endpoint::getAudioPack) && isWantedPack (reply.tree))
            packInfo = reply.tree.createCopy();

        api.removeResponse (reply);
    }

    layOut();
}

void AudioInfoBox::takeClipReply (const juce::ValueTree& clip)
{
    if (storeIdOf (clip) == -1 || storeIdOf (clip) != storeIdOf (clipInfo))
        return;

    mergeProperties (clipInfo, clip);

    if (isWantedPack (packInfo))
        return;

    if (clipInfo.hasProperty (packIdKey))
        api.getAudioPackInfo (int (clipInfo[packIdKey]));
    else if (const auto name = firstPresent (clipInfo, { "pack_name", "pack" }); name.isNotEmpty())
        api.getAudioPackInfo (name);
}

bool AudioInfoBox::isWantedPack (const juce::ValueTree& pack) const
{
    if (storeIdOf (pack) == -1)
        return false;

    if (! clipInfo.isValid())
        return storeIdOf (pack) == storeIdOf (packInfo);

    return clipInfo.hasProperty (packIdKey)
               ? storeIdOf (pack) == int (clipInfo[packIdKey])
               : firstPresent (pack, { "pack_name", "name" }) == firstPresent (clipInfo, { "pack_name", "pack" });
}

//==============================================================================
bool AudioInfoBox::canAfford (const juce::ValueTree& item) const
{
    const juce::ScopedLock lock (API_Adaptor::getUserDataLock());
    const auto user = sharedData->getUserData();

    if (user.hasProperty ("balance") && priceOf (item.getProperty (priceKey, unknownPrice)) <= priceOf (user["balance"]))
        return true;

    displayMessageWindow ("Not Enough Cash in your Account");
    return false;
}

void AudioInfoBox::buyClip()
{
    if (! canAfford (clipInfo))
        return;

    api.purchaseAudioClip (storeIdOf (clipInfo));
    api.getClipInfo (storeIdOf (clipInfo), false, false);
}

void AudioInfoBox::buyPack()
{
    if (const auto id = storeIdOf (packInfo); id != -1 && canAfford (packInfo))
    {
        api.purchaseAudioPack (id);
        api.getAudioPackInfo (id);
    }
}

//==============================================================================
void AudioInfoBox::layOut()
{
    texts.clear();
    buyClipButton.setVisible (clipInfo.hasProperty (priceKey));

    for (auto* child : std::initializer_list<Component*> { &buyPackButton, &viewPackButton, &artworkBox })
        child->setVisible (packInfo.isValid());

    const auto y = clipInfo.isValid() ? layOutClip() : 19;

    if (packInfo.isValid())
        layOutPack (y);

    repaint();
}

int AudioInfoBox::layOutClip()
{
    texts.push_back ({ "Clip", rowAt (4, lineHeight).withX (2), Style::heading });
    texts.push_back ({ clipInfo["title"], rowAt (22, lineHeight), Style::title });
    auto y = 40;

    if (clipInfo.hasProperty ("artist"))
    {
        texts.push_back ({ "by " + clipInfo["artist"].toString(), rowAt (y, 14), Style::artist });
        y += 20;
    }

    if (const auto description = clipInfo["description"].toString(); description.isNotEmpty())
    {
        texts.push_back ({ description, rowAt (y, 25), Style::description });
        y += 25;
    }

    // The thumbnail has its place, but is not shown.
    if (clipInfo.hasProperty ("thumb_link"))
    {
        thumbnailBox.setImageURL (clipInfo["thumb_link"]);
        thumbnailBox.setBounds (rowAt (y, 30).reduced (4, 0));
        y = thumbnailBox.getBottom() + 2;
    }

    y = layOutFigures (clipInfo, { "bpm", "length", "key", "price", "loops", "samples" }, y);

    const auto isOwned = clipInfo.hasProperty ("download_link");
    buyClipButton.setButtonText (isOwned ? "Owned" : priceOf (clipInfo[priceKey]) > 0 ? "Buy Clip" : "Get Clip");
    buyClipButton.setEnabled (! isOwned);
    buyClipButton.setBounds (rowAt (y, buttonHeight));
    return buyClipButton.getBottom() + 2;
}

void AudioInfoBox::layOutPack (int y)
{
    texts.push_back ({ "Pack", rowAt (y, lineHeight).withX (2), Style::heading });
    texts.push_back ({ packInfo["pack_name"], rowAt (y + linePitch, lineHeight), Style::title });
    y += 2 * linePitch;

    auto artwork = packInfo["artwork_link"].toString();

    if (artwork.isEmpty())
        artwork = packInfo["producer_image"];

    const auto side = artwork.isEmpty() ? 0 : 2 * getWidth() / 3;
    artworkBox.setImageURL (artwork);
    artworkBox.setBounds ((getWidth() - side) / 2, y, side, side);

    y = layOutFigures (packInfo, { "price", "loops", "samples" }, side > 0 ? y + side + 2 : y);

    buyPackButton.setButtonText (priceOf (packInfo.getProperty (priceKey, unknownPrice)) > 0 ? "Buy Pack" : "Get Pack");
    buyPackButton.setBounds (rowAt (y, buttonHeight));
    viewPackButton.setBounds (rowAt (y + buttonHeight, buttonHeight));
}

int AudioInfoBox::layOutFigures (const juce::ValueTree& item, std::initializer_list<const char*> keys, int y)
{
    const auto half = getWidth() / 2;

    // An empty figure draws its two boxes without text, and the next one draws over them.
    for (const auto* key : keys)
        if (item.hasProperty (key))
        {
            const auto value = item[key].toString();
            texts.push_back ({ value.isEmpty() ? "" : key, rowAt (y, lineHeight).withRight (half - 2), Style::figureName });
            texts.push_back ({ value.isEmpty() ? "" : describeFigure (key, value), rowAt (y, lineHeight).withLeft (half), Style::figureValue });
            y += value.isEmpty() ? 0 : linePitch;
        }

    return y;
}

juce::StringArray AudioInfoBox::getTexts() const
{
    juce::StringArray all;

    for (const auto& each : texts)
        all.add (each.text);

    return all;
}

//==============================================================================
void AudioInfoBox::paint (juce::Graphics& g)
{
    paintBackground (g);

    for (const auto& text : texts)
        paintText (g, text);
}

void AudioInfoBox::paintBackground (juce::Graphics& g) const
{
    const auto bounds = getLocalBounds().toFloat();
    const auto panel = findColour (StyleSheet::panelColourId);
    const auto light = panel.withMultipliedBrightness (1.35f),
               dark = hueByPosition (panel.withMultipliedBrightness (0.75f), bounds.getWidth());

    g.fillAll (findColour (StyleSheet::backgroundColourId));
    g.setColour (panel);
    g.fillRoundedRectangle (bounds.reduced (1), cornerSize);

    for (const auto& [inset, from, to] : { std::tuple (1.5f, light, dark), { 0.75f, dark, light } })
    {
        g.setGradientFill ({ from, bounds.getRelativePoint (0.2f, 0.2f), to, bounds.getRelativePoint (0.9f, 0.9f), true });
        g.drawRoundedRectangle (bounds.reduced (inset), cornerSize, 1.5f);
    }
}

void AudioInfoBox::paintText (juce::Graphics& g, const Text& item) const
{
    const auto& [text, area, style] = item;
    const auto ink = findColour (StyleSheet::textColourId), outline = findColour (StyleSheet::outlineColourId);
    const auto isItalic = style == Style::heading || style == Style::figureName;
    const auto font = uiFont (style == Style::heading ? 12 : style == Style::title ? 16 : 14);

    g.setFont (isItalic ? font.italicised() : font);

    switch (style)
    {
        case Style::heading:
        {
            const auto top = float (area.getY()), rule = top + 14, width = float (getWidth());

            g.setColour (outline);
            g.drawText (text, area, juce::Justification::centredLeft);
            g.setGradientFill ({ outline, 0, top, findColour (StyleSheet::backgroundColourId), width, top, true });
            g.drawHorizontalLine (int (rule), 2, width - 4);
            g.drawVerticalLine (2, rule, rule + width);
            break;
        }

        case Style::title:
        case Style::artist:
            g.setColour (ink);
            g.drawText (text, area, juce::Justification::centred);
            break;

        case Style::description:
            g.setColour (ink.withMultipliedBrightness (0.8f));
            g.drawFittedText (text, area, juce::Justification::centredLeft, 3);
            break;

        case Style::figureName:
        case Style::figureValue:
            g.setColour (outline);
            g.fillRect (area);
            g.setColour (ink);
            g.drawText (text, area.withTrimmedLeft (style == Style::figureName ? 4 : 8), juce::Justification::centredLeft);
            break;
    }
}
} // namespace tessarel
