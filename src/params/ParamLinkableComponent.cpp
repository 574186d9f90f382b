#include "params/ParamLinkableComponent.h"

#include "params/ObjectWithParamArray.h"

namespace tessarel
{
juce::PopupMenu ParamLinkableComponent::getParamMenu (const MidiParam* current) const
{
    juce::PopupMenu menu;

    if (linkTarget == nullptr)
        return menu;

    const auto heading = linkTarget->getParamSectionName();
    auto itemId = paramMenuBaseId;

    for (const auto* candidate : linkTarget->getParams())
    {
        // A slot's spare proxies have no name, and nothing behind them.
        if (const auto name = candidate->getDisplayName(); name.isNotEmpty())
        {
            if (heading.isNotEmpty() && menu.getNumItems() == 0)
                menu.addSectionHeader (heading);

            menu.addItem (itemId, name, true, current != nullptr && current->sharesValueWith (*candidate));
        }

        ++itemId;
    }

    return menu;
}
} // namespace tessarel
