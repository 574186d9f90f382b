#include "browser/SearchLayout.h"

#include "browser/Records.h"
#include "browser/Search.h"
#include "core/InternalPlugin.h"
#include "library/LibraryManager.h"
#include "style/StyleSheet.h"
#include "web/LocalFiles.h"

namespace tessarel
{
namespace
{
constexpr int frameMs = 33;
constexpr int pagesFetchedUnasked = 3;

bool isFromAnyOf (const API_Adaptor::Response& reply, std::initializer_list<const char*> paths)
{
    return std::ranges::any_of (paths, [&] (const char* path) { return reply.isFrom (path); });
}
} // namespace

SearchLayout::SearchLayout (InternalPlugin* owner)
    : library (*sharedData->getLibrary()), client (*library.api), processor (owner), product (owner->getName()),
      searchKind (product == "Plinkett" ? SearchType::clipsAndAudioPacks : SearchType::presetsAndPresetPacks),
      presetIndex (owner->getPresetsTree())
{
    const auto& style = StyleSheet::getDefault();

    setName ("search layout");
    setAlwaysOnTop (true);

    addSwitch (localButton, style.homeIcon, style.homeOnIcon, "Search local");
    addSwitch (onlineButton, style.globeIcon, style.globeOnIcon, "Search online");

    searchBox.onTextChange = [this]
    {
        if (searchBox.getSearchText() != search->params.search)
            refreshSearch();
    };

    columns.onSelectionChanged = [this] { juce::NullCheckedInvocation::invoke (onSelectionChanged, columns.getSelection()); };
    columns.onEntryOpened = [this] (const juce::ValueTree& entry) { open (entry); };

    addAndMakeVisible (searchBox);
    addAndMakeVisible (columns);

    client.addChangeListener (this);
    library.addChangeListener (this);
    owner->addChangeListener (this);

    refreshSearch();

    // Not before: this has the library ask about its packs, and a new search drops the client's queue.
    packTree = owner->getPackTree();
    searchLocal();
}

SearchLayout::~SearchLayout()
{
    client.removeChangeListener (this);
    library.removeChangeListener (this);

    if (processor != nullptr)
        processor->removeChangeListener (this);
}

void SearchLayout::addSwitch (juce::DrawableButton& button, const juce::Drawable& offIcon, const juce::Drawable& onIcon,
                              const juce::String& tooltip)
{
    button.setImages (&offIcon, nullptr, nullptr, nullptr, &onIcon);
    button.setTooltip (tooltip);
    button.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    button.setColour (StyleSheet::outlineColourId, juce::Colours::transparentBlack);
    button.setClickingTogglesState (true);
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick = [this] { refreshSearch(); };
    addAndMakeVisible (button);
}

//==============================================================================
void SearchLayout::setSearchMode (SearchType kind)
{
    searchKind = kind;
    refreshSearch();
}

void SearchLayout::refreshSearch()
{
    const SearchParameters params { .search = searchBox.getSearchText(),
                                    .productName = product,
                                    .searchOnline = onlineButton.getToggleState(),
                                    .searchLocal = localButton.getToggleState(),
                                    .searchKind = searchKind };

    if (search != nullptr)
        search->results.isAbandoned = true;

    search = std::make_shared<Search> (library, params);
    columns.linkSearchResults (search);

    if (params.searchOnline && hasService())
        client.refreshSearch (params, true);
    else
        client.editSearchParameters ([&] (auto& inForce) { inForce = params; });

    searchLocal();
    watchProgress();
}

void SearchLayout::searchLocal()
{
    if (processor == nullptr || ! search->params.searchLocal)
        return;

    // Whatever this finds on disk comes back as a change message.
    processor->refreshPresetsTree();

    searchThread.add (
        [this, request = ++numLocalRequests, target = search, presets = presetIndex, packs = packTree]
        {
            if (request == numLocalRequests)
                target->searchLocal (presets, packs);
        });

    watchProgress();
}

void SearchLayout::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (processor == nullptr)
        return finish();

    if (source == &client)
        return takeReplies();

    if (source != &library)
    {
        presetIndex = processor->getPresetsTree();
        packTree = processor->getPackTree();
    }

    searchLocal();
}

void SearchLayout::watchProgress()
{
    if (! isTimerRunning())
        startTimer (frameMs);
}

void SearchLayout::timerCallback()
{
    if (processor == nullptr)
    {
        stopTimer();
        return finish();
    }

    // Asked before the results are read, so that the last find is not missed.
    const auto isBusy = searchThread.isBusy() || resultsParser.isBusy() || client.isBusy();

    columns.refreshUI();
    repaint (getSpinnerArea());

    if (! isBusy)
        stopTimer();
}

//==============================================================================
void SearchLayout::takeReplies()
{
    // They are for the panel that searched last.
    if (client.getSearchParameters().productName != product)
        return;

    for (const auto& reply : client.getResponses())
        if (takeReply (reply))
            client.removeResponse (reply);

    watchProgress();
}

bool SearchLayout::takeReply (const API_Adaptor::Response& reply)
{
    if (isFromAnyOf (reply, { endpoint::getPresets, endpoint::searchPresetPacks, endpoint::searchAudio, endpoint::searchAudioPacks }))
    {
        // A request that was under way when the search changed is still answered.
        if (search->params.searchOnline && parameterOf (reply.url, "search") == client.getSearchParameters().search)
        {
            addResponseToParse (reply);
            followPagination (reply.tree.getChildWithName ("pagination"));
        }
    }
    else if (isFromAnyOf (reply, { endpoint::getPresetPack, endpoint::getAudioPack }))
    {
        addResponseToParse (reply);
    }
    else if (isFromAnyOf (reply, { endpoint::purchasePreset, endpoint::purchaseClip }))
    {
        notePurchase (reply);
    }
    else if (reply.isDownload())
    {
        processor->APIFileReceived (reply);
    }
    else
    {
        return false;
    }

    return true;
}

void SearchLayout::addResponseToParse (const API_Adaptor::Response& reply)
{
    resultsParser.add ([reply, target = search] { target->parseResponseBackground (reply); });
}

void SearchLayout::followPagination (const juce::ValueTree& pagination)
{
    if (! pagination.isValid())
        return;

    const int page = pagination.getProperty ("page", 1), pages = pagination.getProperty ("pages", 1);

    // Entries and packs are paged together, so the search goes on to the end of the longer list.
    client.editSearchParameters (
        [&] (auto& params)
        {
            params.page = std::max (params.page, page);
            params.pages = std::max (params.pages, pages);
        });

    if (page < std::min (pages, pagesFetchedUnasked) && page == client.getSearchParameters().page)
        client.nextPageOfSearchResults();
}

void SearchLayout::notePurchase (const API_Adaptor::Response& reply)
{
    using Kind = SearchResults::EntryKind;

    const auto kind = reply.isFrom (endpoint::purchaseClip) ? Kind::clip : Kind::preset;
    const int id = reply.tree[kind == Kind::clip ? "clip_id" : "preset_id"];

    if (id > 0 && ! reply.tree.hasProperty ("error_message") && search->results.setOwned (kind, id))
        kind == Kind::clip ? client.getClipInfo (id, false, false) : client.getPreset (id, false);
}

//==============================================================================
void SearchLayout::open (const juce::ValueTree& entry)
{
    if (processor == nullptr)
        return finish();

    if (searchKind == SearchType::presetsAndPresetPacks)
        return loadPreset (entry, entry["name"]);

    const auto url = getAssetURL (entry);
    const auto path = entry["path"].toString();
    const auto file = url.isEmpty() && juce::File::isAbsolutePath (path) ? juce::File (path) : getLocalFileForDownload (url);

    file.existsAsFile() ? openFile (file) : columns.downloadAsset (entry);
}

void SearchLayout::load (const juce::ValueTree& entry)
{
    if (processor == nullptr)
        return finish();

    if (searchKind == SearchType::presetsAndPresetPacks)
        return loadPreset (entry, firstTextOf (entry, { "preset_name", "presetName", "name" }));

    if (! entry.hasProperty ("download_link") && ! entry.hasProperty ("preview_link"))
        return;

    const juce::URL url (entry[entry["owned"] ? "download_link" : "preview_link"].toString());
    const auto file = getLocalFileForDownload (url);

    file.existsAsFile() ? openFile (file) : processor->apiAdaptor->download (url);
}

void SearchLayout::loadPreset (const juce::ValueTree& entry, const juce::String& name)
{
    if (name.isEmpty())
        return;

    // The index has to know the pack of a preset that is still to be downloaded.
    processor->updateLibraryMeta (entry.createCopy(), false);
    processor->loadPreset (name, false);
    finish();
}

void SearchLayout::openFile (const juce::File& file)
{
    processor->openAssetFile (file.getFullPathName());
    finish();
}

void SearchLayout::finish()
{
    if (const auto callback = onFinished)
        callback();
}

//==============================================================================
void SearchLayout::resized()
{
    constexpr int switchWidth = 25, switchStep = switchWidth + 4;

    const auto boxWidth = std::max (140, (int) (1.15 * (getWidth() / 3)));
    const auto left = getWidth() / 2 - (2 * switchStep + boxWidth) / 2;

    localButton.setBounds (left, 5, switchWidth, 20);
    onlineButton.setBounds (left + switchStep, 5, switchWidth, 20);
    searchBox.setBounds (left + 2 * switchStep, 0, boxWidth, 30);
    columns.setBounds (getLocalBounds().withTop (searchBox.getBottom() + 8));
}

juce::Rectangle<int> SearchLayout::getSpinnerArea() const
{
    return { searchBox.getRight() + 12, searchBox.getBounds().getCentreY() - 8, 16, 16 };
}

void SearchLayout::paintOverChildren (juce::Graphics& g)
{
    if (! searchThread.isBusy() && ! client.isBusy())
        return;

    constexpr auto turn = juce::MathConstants<float>::twoPi;
    const auto centre = getSpinnerArea().toFloat().getCentre();
    const auto angle = turn * (float) (juce::Time::getMillisecondCounter() % 1000) / 1000.0f;

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, 6.0f, 6.0f, 0.0f, angle, angle + 0.75f * turn, true);

    g.setColour (findColour (StyleSheet::textColourId).withAlpha (0.7f));
    g.strokePath (arc, juce::PathStrokeType (2.0f));
    watchProgress();
}
} // namespace tessarel
