#include "editors/FilterSelectorCombo.h"

#include "editors/FilterChoices.h"
#include "editors/ParaFreqGraph.h"
#include "effects/EvennaEQAP.h"
#include "style/StyleSheet.h"

namespace tessarel
{
namespace
{
/** The type's icon in the band's colour; none for the morphing types, which have no icon of their own size. */
std::unique_ptr<juce::Drawable> makeTypeIcon (FilterType type, juce::Colour colour)
{
    const auto choices = getTypeChoices (false);
    const auto found = std::ranges::find (choices, type, &FilterTypeChoice::type);

    if (found == choices.end())
        return {};

    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath ((StyleSheet::getDefault().*found->icon).getPath());
    icon->setStrokeFill (colour);
    icon->setStrokeType (juce::PathStrokeType (1.5f));
    icon->setFill (colour.withAlpha (0.2f));
    return icon;
}
} // namespace

FilterSelectorCombo::FilterSelectorCombo (const juce::String& name, EvennaEQAP* effect) : FW_ComboBox (name), eq (*effect) {}

FilterSelectorCombo::~FilterSelectorCombo() = default;

void FilterSelectorCombo::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ComboBox::backgroundColourId));

    if (! juce::isPositiveAndBelow (eq.selectedBand, EvennaEQAP::numBands))
    {
        g.setColour (juce::Colours::grey);
        g.drawText ("filter", getLocalBounds(), juce::Justification::centred);
        return;
    }

    const auto colour = eq.bands[size_t (eq.selectedBand)].colour;
    const auto circle = getLocalBounds().reduced (2).toFloat();
    g.setColour (colour.withAlpha (0.3f));
    g.fillEllipse (circle);
    g.setColour (colour);
    g.drawEllipse (circle, 1.5f);
    g.drawText (juce::String (eq.selectedBand + 1), getLocalBounds().reduced (2), juce::Justification::centred);
}

void FilterSelectorCombo::showPopup()
{
    juce::PopupMenu menu;

    for (int band = 0; band < EvennaEQAP::numBands; ++band)
    {
        const auto& filter = eq.bands[size_t (band)];
        const auto colour = filter.set && filter.enabled ? filter.colour : filter.colour.withMultipliedSaturation (0.05f);

        juce::PopupMenu::Item item (juce::String (band + 1));
        item.setID (band + 1).setColour (colour).setEnabled (true).setTicked (band == eq.selectedBand);
        item.setImage (makeTypeIcon (filter.getFilterType(), colour));
        menu.addItem (std::move (item));
    }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [combo = SafePointer (this)] (int result)
                        {
                            if (combo != nullptr)
                                myMenuCallback (result, combo);
                        });
}

void FilterSelectorCombo::myMenuCallback (int result, FilterSelectorCombo* combo)
{
    if (result > 0)
        selectBand (combo->eq, result - 1);

    combo->hidePopup();
    combo->repaint();
}
} // namespace tessarel
