#pragma once

#include "browser/PackItem.h"
#include "browser/PresetItem.h"

/*  The two lists of the preset browser. Each sets its own height, for the viewport that holds it. Message thread. */

namespace tessarel
{
class Search;

/** The packs, ten at first and ten more on request. The row of the focused pack grows to a square. */
class PackColumn final : public ColorShiftingComponent,
                         private juce::Timer
{
public:
    PackColumn() = default;

    /** Brings the rows up to date with the results. The first pack takes the focus if none has it. */
    void addPacks (const Search&);

    /** False when every pack has its row. */
    bool showMorePacks (const Search&);
    void clear();

    /** Positions are those of the results; -1 is none. */
    void setFocusedPack (int position);
    int getFocusedPack() const noexcept { return focusedPack; }
    int indexOf (const PackItem* row) const { return rows.indexOf (row); }
    int getNumRows() const noexcept { return rows.size(); }

    void viewFocusedPackItems();
    void resized() override;

private:
    static constexpr int packsPerStep = 10;

    void timerCallback() override;

    juce::OwnedArray<PackItem> rows;
    int focusedPack = -1, maxPacksShown = packsPerStep;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackColumn)
};

/** The entries of one pack. Only those in view have a row, so a list of thousands costs no more than a short one. */
class PresetColumn final : public ColorShiftingComponent
{
public:
    PresetColumn() = default;

    /** Also takes in what has changed in a pack that is shown already. Another pack ends the selection. */
    void setPresets (std::shared_ptr<const Search>, int packPosition);
    int getNumEntries() const noexcept { return numEntries; }

    void select (int position);

    /** Invalid when there is none. */
    juce::ValueTree getSelectedPreset() const;

    void resized() override { updateRows(); }
    void moved() override { updateRows(); }
    void parentSizeChanged() override { updateRows(); }

private:
    void updateRows();

    std::shared_ptr<const Search> search;
    juce::OwnedArray<PresetItem> rows;
    int pack = -1, numEntries = 0, selectedPreset = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetColumn)
};
} // namespace tessarel
