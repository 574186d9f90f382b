#include "shell/EffectSelector.h"

#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
using List = juce::KnownPluginList;

juce::PopupMenu createSortMenu()
{
    constexpr auto firstSortId = 1000;
    juce::PopupMenu menu;

    for (const auto& [method, name] : { std::pair (List::sortAlphabetically, "ABC"),
                                        { List::sortByCategory, "Category" },
                                        { List::sortByManufacturer, "Manufacturer" },
                                        { List::sortByFileSystemLocation, "Folder" } })
    {
        menu.addItem (juce::PopupMenu::Item (name)
                          .setID (firstSortId + (int) method)
                          .setTicked (method == PluginReferencer::getSortBy())
                          .setAction ([method] { PluginReferencer::setSortBy (method); }));
    }

    return menu;
}
} // namespace

EffectSelector::EffectSelector (PluginReferencer::Ptr slotToShow) : slot (std::move (slotToShow))
{
    slot->addChangeListener (this);
}

EffectSelector::~EffectSelector()
{
    slot->removeChangeListener (this);
}

void EffectSelector::mouseDown (const juce::MouseEvent&)
{
    // The choice is looked up in this same list, which a scan may change while the menu is open.
    const auto effects = sharedData->getEffectsList();

    juce::PopupMenu menu;
    List::addToMenu (menu, effects, PluginReferencer::getSortBy());
    menu.addSeparator();
    menu.addCommandItem (&sharedData->commandManager, MySharedData::managePluginsCommand);
    menu.addSubMenu ("Sort By", createSortMenu());

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [effects, selector = SafePointer (this)] (int result)
                        {
                            if (const auto index = List::getIndexChosenByMenu (effects, result); index >= 0 && selector != nullptr)
                                selector->slot->loadPlugin (effects[index], true);
                        });
}

void EffectSelector::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (StyleSheet::backgroundColourId));
    g.fillRect (getLocalBounds().reduced (1));

    const auto text = findColour (StyleSheet::textColourId);
    const auto name = slot->getEffect().getName();
    const auto nameWidth = (float) (getWidth() - getHeight());
    g.setColour (text);

    // A long name takes a smaller font, down to 10 px, before it is squeezed: squeezed, it reads as pressed into the box.
    auto font = uiFont (12).italicised();

    while (font.getHeight() > 10.0f && juce::GlyphArrangement::getStringWidth (font, name) > nameWidth)
        font = font.withHeight (font.getHeight() - 0.5f);

    g.setFont (font);
    g.drawFittedText (name, 3, 2, (int) nameWidth, getHeight() - 4, juce::Justification::centredLeft, 1, 0.5f);

    const auto side = (float) std::min (getWidth(), getHeight());
    juce::Path arrow;
    arrow.addTriangle (0.5f, 0.65f, 0.7f, 0.45f, 0.3f, 0.45f);
    g.setColour (text.withAlpha (isEnabled() ? 0.15f : 0.045f));
    g.fillPath (arrow, juce::AffineTransform::scale (side).translated ((float) getWidth() - side, 0));
}
} // namespace tessarel
