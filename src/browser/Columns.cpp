#include "browser/Columns.h"

#include "browser/Search.h"

namespace tessarel
{
void PackColumn::addPacks (const Search& search)
{
    const auto numPacks = std::min (search.results.getNumPacks(), maxPacksShown);

    while (rows.size() < numPacks)
        addAndMakeVisible (rows.add (std::make_unique<PackItem> (search.params.productName)));

    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setItem (search.results.getPack (i), search.results.getNumEntries (i));

    if (! rows.isEmpty())
        setFocusedPack (std::max (focusedPack, 0));
}

bool PackColumn::showMorePacks (const Search& search)
{
    if (maxPacksShown >= search.results.getNumPacks())
        return false;

    maxPacksShown += packsPerStep;
    addPacks (search);
    return true;
}

void PackColumn::clear()
{
    rows.clear();
    focusedPack = -1;
    maxPacksShown = packsPerStep;
    resized();
}

void PackColumn::setFocusedPack (int position)
{
    focusedPack = position;

    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setFocused (i == position);

    if (! isTimerRunning())
        startTimer (16);

    resized();
}

void PackColumn::viewFocusedPackItems()
{
    if (auto* row = rows[focusedPack])
        row->viewPackItems();
}

void PackColumn::timerCallback()
{
    auto isMoving = false;

    for (auto* row : rows)
    {
        const auto distance = (float) row->getTargetHeight() - row->currentHeight;
        const auto isFar = std::abs (distance) > 0.5f;

        row->currentHeight += isFar ? 0.2f * distance : distance;
        isMoving |= isFar;
    }

    if (! isMoving)
        stopTimer();

    resized();
}

void PackColumn::resized()
{
    auto y = 0;

    for (auto* row : rows)
    {
        row->setBounds (0, y, getWidth(), juce::roundToInt (row->currentHeight));
        y = row->getBottom() + 10;
    }

    setSize (getWidth(), y + 16);
}

//==============================================================================
void PresetColumn::setPresets (std::shared_ptr<const Search> searchToShow, int packPosition)
{
    if (searchToShow != search || packPosition != pack)
        selectedPreset = -1;

    search = std::move (searchToShow);
    pack = packPosition;
    numEntries = search->results.getNumEntries (pack);

    setSize (getWidth(), (numEntries + 1) * PresetItem::height);
    updateRows();
}

void PresetColumn::select (int position)
{
    selectedPreset = position;
    updateRows();
}

juce::ValueTree PresetColumn::getSelectedPreset() const
{
    return search != nullptr ? search->results.getEntry (pack, selectedPreset) : juce::ValueTree();
}

void PresetColumn::updateRows()
{
    if (search == nullptr)
        return;

    while (rows.size() < getParentHeight() / PresetItem::height + 2)
        addChildComponent (rows.add (std::make_unique<PresetItem>()));

    // The rows form a ring, so an entry keeps its row for as long as it is in view.
    const auto first = std::max (0, -getY() / PresetItem::height);

    for (int position = first; position < first + rows.size(); ++position)
    {
        auto& row = *rows[position % rows.size()];
        row.setItem (search->results.getEntry (pack, position), position, position == selectedPreset);
        row.setBounds (0, position * PresetItem::height, getWidth(), PresetItem::height);
        row.setVisible (position < numEntries);
    }
}
} // namespace tessarel
