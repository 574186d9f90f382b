#include "browser/SearchCols.h"

#include "browser/Records.h"
#include "browser/Search.h"
#include "core/MySharedData.h"
#include "library/LibraryManager.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int storeZoneWidth = 20;

/** The row that a component is, or lies in. */
template <typename Row>
Row* rowOf (juce::Component* component)
{
    auto* row = dynamic_cast<Row*> (component);
    return row != nullptr ? row : component->findParentComponentOfClass<Row>();
}

void listProperties (juce::PopupMenu& menu, const juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
        menu.addItem (tree.getPropertyName (i) + " : " + tree[tree.getPropertyName (i)].toString(), [] {});
}

void displayAsPopup (const juce::ValueTree& tree)
{
    juce::PopupMenu menu;

    for (const auto& child : tree)
    {
        juce::PopupMenu subMenu;
        listProperties (subMenu, child);
        menu.addSubMenu (child.getType().toString(), subMenu);
    }

    listProperties (menu, tree);
    menu.showMenuAsync ({});
}

bool isNearItsEnd (const juce::ScrollBar& bar)
{
    const auto end = bar.getMaximumRangeLimit();
    return bar.isVisible() && end > 30 && bar.getCurrentRange().getEnd() + 15 >= end;
}
} // namespace

SearchCols::SearchCols() : client (*sharedData->getLibrary()->api)
{
    packViewport.setViewedComponent (&packColumn, false);
    packViewport.setScrollBarPosition (false, true);
    presetViewport.setViewedComponent (&presetColumn, false);

    for (auto* viewport : { &packViewport, &presetViewport })
    {
        viewport->setScrollBarsShown (true, false);
        viewport->getVerticalScrollBar().addListener (this);
        viewport->addMouseListener (this, true);
        addAndMakeVisible (viewport);
    }
}

SearchCols::~SearchCols() = default;

void SearchCols::linkSearchResults (std::shared_ptr<Search> searchToShow)
{
    search = std::move (searchToShow);
    shownRevision = numPacksSeen = 0;
    hasBeenClicked = false;

    packColumn.clear();
    presetColumn.setPresets (search, -1);
    juce::NullCheckedInvocation::invoke (onSelectionChanged);
}

void SearchCols::refreshUI()
{
    if (const auto revision = search->results.getRevision(); std::exchange (shownRevision, revision) == revision)
        return;

    packColumn.addPacks (*search);
    presetColumn.setPresets (search, packColumn.getFocusedPack());

    // Not after every change: the answer to the check is one, and a pack may hold less than it claims.
    if (const auto numPacks = search->results.getNumPacks(); std::exchange (numPacksSeen, numPacks) != numPacks)
        checkForMorePresets();

    juce::NullCheckedInvocation::invoke (onSelectionChanged);
}

juce::ValueTree SearchCols::getFocusedPack() const
{
    return search->results.getPack (packColumn.getFocusedPack());
}

juce::ValueTree SearchCols::getSelection() const
{
    const auto entry = presetColumn.getSelectedPreset();
    return entry.isValid() || ! hasBeenClicked ? entry : getFocusedPack();
}

bool SearchCols::isOnline() const
{
    return search->params.searchOnline && hasService();
}

void SearchCols::resized()
{
    packViewport.setBoundsRelative (0.0f, 0.0f, 0.4f, 1.0f);
    presetViewport.setBoundsRelative (0.4f, 0.0f, 0.6f, 1.0f);

    for (auto* viewport : { &packViewport, &presetViewport })
    {
        auto& column = *viewport->getViewedComponent();
        column.setSize (std::max (0, viewport->getWidth() - 4 - viewport->getScrollBarThickness()), column.getHeight());
    }
}

//==============================================================================
void SearchCols::mouseDown (const juce::MouseEvent& event)
{
    auto* packRow = rowOf<PackItem> (event.eventComponent);
    auto* entryRow = rowOf<PresetItem> (event.eventComponent);
    hasBeenClicked = true;

    if (packRow != nullptr)
        openPack (packColumn.indexOf (packRow));
    else if (entryRow != nullptr)
        presetColumn.select (entryRow->getPositionInList());

    if ((packRow != nullptr || entryRow != nullptr) && event.mods.isPopupMenu() && sharedData->isUserAdmin())
        displayAsPopup (getSelection());

    if (entryRow != nullptr && event.x > entryRow->getWidth() - storeZoneWidth)
        downloadOrBuy (getSelection());

    checkForMorePresets();
    juce::NullCheckedInvocation::invoke (onSelectionChanged);
}

void SearchCols::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (const auto* row = rowOf<PresetItem> (event.eventComponent))
        juce::NullCheckedInvocation::invoke (onEntryOpened, juce::ValueTree (row->getItem()));
}

void SearchCols::openPack (int position)
{
    packColumn.setFocusedPack (position);
    presetColumn.setPresets (search, position);
    presetColumn.select (-1);
    presetViewport.setViewPosition (0, 0);

    // First, or it would drop the library's question about this pack.
    if (isOnline())
        client.reset();

    search->refreshPack (getFocusedPack());
    packColumn.addPacks (*search);

    if (! isOnline())
        return;

    const auto pack = getFocusedPack();
    auto params = client.getSearchParameters();

    params.productName = search->params.productName;
    params.packId = storeIdOf (pack);
    params.packName = params.packId == -1 ? nameOfPack (pack) : juce::String();
    params.page = params.pages = 1;
    client.refreshSearch (params, false);
}

void SearchCols::downloadOrBuy (const juce::ValueTree& entry)
{
    if (! getLocalFileForDownload (getAssetURL (entry)).existsAsFile())
        downloadAsset (entry);
    else if (isClip (entry))
        client.purchaseAudioClip (entry["id"]);
    else
        client.purchase_preset (entry["id"]);
}

void SearchCols::downloadAsset (const juce::ValueTree& entry)
{
    if (const auto url = getAssetURL (entry); ! getLocalFileForDownload (url).existsAsFile())
        client.download (url);
}

//==============================================================================
void SearchCols::checkForMorePresets()
{
    const auto pack = getFocusedPack();

    if (! isOnline() || ! pack.isValid() || presetViewport.getVerticalScrollBar().isVisible()
        || presetColumn.getNumEntries() >= (int) pack.getProperty ("preset_count", 1))
        return;

    const auto params = client.getSearchParameters();
    const auto id = storeIdOf (pack);

    if (params.search.isEmpty() ? params.packId == id : id == -1)
        client.nextPageOfSearchResults();
    else
        packColumn.viewFocusedPackItems();
}

void SearchCols::scrollBarMoved (juce::ScrollBar* bar, double)
{
    const auto isPackBar = bar == &packViewport.getVerticalScrollBar();

    if (! isNearItsEnd (*bar) || (isPackBar && packColumn.showMorePacks (*search)) || ! isOnline() || client.isBusy())
        return;

    if (! isPackBar)
        client.editSearchParameters ([id = storeIdOf (getFocusedPack())] (auto& params) { params.packId = id; });

    client.nextPageOfSearchResults();
}
} // namespace tessarel
