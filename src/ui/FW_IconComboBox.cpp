#include "ui/FW_IconComboBox.h"

#include "style/StyleSheet.h"
#include "ui/CustomMenuItem.h"

namespace tessarel
{
namespace
{
constexpr int minWidthForText = 36;
} // namespace

juce::PopupMenu::Options dropDownOptions (juce::Component& box, int minItemHeight, int maxItemHeight)
{
    return juce::PopupMenu::Options()
        .withTargetComponent (box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (juce::jlimit (minItemHeight, maxItemHeight, box.getHeight()));
}

void limitHeightToHalfWidth (juce::Component& picker)
{
    picker.setSize (picker.getWidth(), std::min (picker.getHeight(), picker.getWidth() / 2));
}

FW_IconComboBox::FW_IconComboBox (const juce::String& name)
{
    setName (name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FW_IconComboBox::addIconItem (const juce::DrawablePath& icon, int id, const juce::String& text)
{
    icons.add (std::make_unique<juce::DrawablePath> (icon));
    texts.add (text);
    ids.add (id == -1 ? icons.size() : id);
    repaint();
}

void FW_IconComboBox::addTextItem (int id, const juce::String& text)
{
    addIconItem ({}, id, text);
}

void FW_IconComboBox::changeIcon (int index, const juce::DrawablePath& source)
{
    if (auto* icon = icons[index])
        icon->setPath (source.getPath());

    repaint();
}

void FW_IconComboBox::clear()
{
    icons.clear();
    ids.clear();
    texts.clear();
    selectedIndex = -1;
    repaint();
}

void FW_IconComboBox::setSelectedId (int id)
{
    selectedIndex = ids.indexOf (id);
    repaint();
}

void FW_IconComboBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    juce::PopupMenu menu;

    for (int i = 0; i < getNumItems(); ++i)
        menu.addCustomItem (i + 1, std::make_unique<CustomMenuItem> (icons[i], texts[i]), nullptr, "title");

    menu.showMenuAsync (dropDownOptions (*this, 20, 30),
                        [box = SafePointer (this)] (int result)
                        {
                            if (box != nullptr && result > 0)
                                box->pick (result - 1);
                        });
}

void FW_IconComboBox::pick (int index)
{
    if (std::exchange (selectedIndex, index) == index)
        return;

    sendChangeMessage();
    repaint();
    juce::NullCheckedInvocation::invoke (onChange);
}

void FW_IconComboBox::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() < 10 || getHeight() < 10)
        return;

    paintComboBackground (g, *this);

    const auto* icon = icons[selectedIndex];

    if (icon == nullptr)
        return;

    auto area = getLocalBounds().toFloat();
    const auto showsText = texts[selectedIndex].isNotEmpty() && getWidth() >= minWidthForText;

    if (! showsText)
        return icon->drawWithin (g, area.reduced (4.0f), juce::RectanglePlacement::stretchToFit, 1.0f);

    icon->drawWithin (g, area.removeFromLeft (area.getHeight()).reduced (4.0f), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (findColour (StyleSheet::textColourId));
    g.drawText (texts[selectedIndex], area, juce::Justification::centredLeft);
}
} // namespace tessarel
