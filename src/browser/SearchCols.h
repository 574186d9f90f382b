#pragma once

#include "browser/Columns.h"

namespace tessarel
{
class API_Adaptor;

/** The result area of the preset browser: the packs, and beside them the entries of the focused pack.
    It takes the clicks on all rows, and asks the store for more as a column runs out. Message thread.
*/
class SearchCols final : public ColorShiftingComponent,
                         private juce::ScrollBar::Listener
{
public:
    SearchCols();
    ~SearchCols() override;

    /** Starts afresh with the results of another search. */
    void linkSearchResults (std::shared_ptr<Search>);

    /** Shows what has been found since the last call. */
    void refreshUI();

    /** The selected entry, or else the pack that was clicked; invalid before the first click. */
    juce::ValueTree getSelection() const;

    /** Fetches an entry's audio, unless it is on disk. */
    void downloadAsset (const juce::ValueTree& entry);

    std::function<void()> onSelectionChanged;
    std::function<void (const juce::ValueTree& entry)> onEntryOpened;

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void scrollBarMoved (juce::ScrollBar*, double) override;

    void openPack (int position);
    void downloadOrBuy (const juce::ValueTree& entry);
    void checkForMorePresets();
    juce::ValueTree getFocusedPack() const;
    bool isOnline() const;

    juce::SharedResourcePointer<MySharedData> sharedData;
    API_Adaptor& client;

    std::shared_ptr<Search> search;
    int shownRevision = 0, numPacksSeen = 0;
    bool hasBeenClicked = false;

    PackColumn packColumn;
    PresetColumn presetColumn;
    juce::Viewport packViewport { "packs" }, presetViewport { "presets" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchCols)
};
} // namespace tessarel
