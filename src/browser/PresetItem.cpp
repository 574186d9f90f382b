#include "browser/PresetItem.h"

#include "browser/Records.h"
#include "style/StyleSheet.h"
#include "ui/Bevel.h"

namespace tessarel
{
void PresetItem::setItem (const juce::ValueTree& entry, int positionInList, bool shouldBeSelected)
{
    if (entry == item && positionInList == position && shouldBeSelected == isSelected)
        return;

    item = entry;
    position = positionInList;
    isSelected = shouldBeSelected;

    setName (labelOf (item));
    setTitle (getName());
    repaint();
}

void PresetItem::mouseExit (const juce::MouseEvent&)
{
    hoverFade = 0;
    startTimer (10);
}

void PresetItem::timerCallback()
{
    if (++hoverFade >= hoverFadeSteps)
        stopTimer();

    repaint();
}

void PresetItem::mouseDrag (const juce::MouseEvent& event)
{
    if (event.getDistanceFromDragStart() >= 10 && ! isDragAndDropActive())
        startDragging (firstTextOf (item, { "path", "download_link", "preview_link" }), this, juce::ScaledImage (createDragImage()), true,
                       nullptr, &event.source);
}

//==============================================================================
juce::Colour PresetItem::getBackground() const
{
    const auto hover = isMouseOver() ? 1.0f : 1.0f - (float) hoverFade / hoverFadeSteps;

    return findColour (StyleSheet::panelColourId)
        .withMultipliedLightness (0.75f)
        .withMultipliedBrightness (isSelected ? 2.0f : 1.0f + 0.5f * hover)
        .withMultipliedBrightness (position % 2 == 0 ? 0.75f : 1.0f);
}

void PresetItem::paint (juce::Graphics& g)
{
    if (getWidth() < 30 || getHeight() < 10)
        return;

    g.fillAll (getBackground());

    const auto hasPlayMark =
        ! item.hasProperty ("path") && ! item.hasProperty ("preview_link") && item.getChildWithName ("asset").hasProperty ("preview_link");

    if (hasPlayMark)
        StyleSheet::getDefault().playIcon.drawWithin (g, getLocalBounds().withWidth (getHeight()).reduced (4).toFloat(),
                                                      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 0.5f);

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (14.0f));
    g.drawText (getName(), getLocalBounds().withTrimmedLeft (hasPlayMark ? getHeight() : 4).withTrimmedRight (130),
                juce::Justification::centredLeft);

    paintTags (g);
}

void PresetItem::paintTags (juce::Graphics& g)
{
    constexpr auto leftLimit = 120.0f, corner = 3.0f, gap = 4.0f;

    auto tags = juce::StringArray::fromTokens (item["tags"].toString(), ",", "\"");
    tags.trim();
    tags.removeEmptyStrings();

    const auto ink = findColour (StyleSheet::textColourId);
    auto right = (float) getWidth() - gap;
    g.setFont (uiFont (10.0f));

    for (const auto& tag : tags | std::views::reverse)
    {
        const auto width = std::ceil (juce::GlyphArrangement::getStringWidth (g.getCurrentFont(), tag)) + 8.0f;
        const juce::Rectangle chip (right - width, (float) (getHeight() - 16) / 2.0f, width, 16.0f);

        if (chip.getX() < leftLimit)
            return;

        g.setColour (findColour (StyleSheet::outlineColourId).withAlpha (0.6f));
        g.fillRoundedRectangle (chip, corner);
        g.setColour (ink.withAlpha (0.2f));
        g.drawRoundedRectangle (chip, corner, 1.0f);
        g.setColour (ink.withAlpha (0.8f));
        g.drawText (tag, chip, juce::Justification::centred);

        right = chip.getX() - gap;
    }
}

juce::Image PresetItem::createDragImage() const
{
    juce::Image image (juce::Image::RGB, 200, height, true);
    juce::Graphics g (image);

    paintBevelledPanel (g, image.getBounds().toFloat(), findColour (StyleSheet::panelColourId));

    g.setColour (findColour (StyleSheet::textColourId));
    g.setFont (uiFont (14.0f));
    g.drawText (getName(), image.getBounds().reduced (4), juce::Justification::left);

    g.setColour (findColour (StyleSheet::outlineColourId));
    g.drawRect (image.getBounds());
    return image;
}
} // namespace tessarel
