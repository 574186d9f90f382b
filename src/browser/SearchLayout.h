#pragma once

#include "browser/SearchBox.h"
#include "browser/SearchCols.h"
#include "support/JobThread.h"
#include "web/API_Adaptor.h"

namespace tessarel
{
class InternalPlugin;

/** Finds a processor's presets, on disk and in the store: a search box and two switches above the result columns.

    It belongs to the message thread, which only starts searches and shows what they have found so far. The library is searched on
    one thread of the panel's, and the store's replies are taken in on another. All panels share the library's web client.
*/
class SearchLayout final : public ColorShiftingComponent,
                           private juce::ChangeListener,
                           private juce::Timer
{
public:
    explicit SearchLayout (InternalPlugin*);
    ~SearchLayout() override;

    /** Drops the results, and the client's queue, and searches for what the box and the switches say. */
    void refreshSearch();

    void setSearchMode (SearchType);
    bool isPackMode() const { return searchKind == SearchType::audioPacks || searchKind == SearchType::presetPacks; }
    void showLocalLibrary (bool on) { localButton.setToggleState (on, juce::dontSendNotification); }
    SearchParameters getSearchParams() const { return client.getSearchParameters(); }

    /** True until all that has been asked for is on show. */
    bool isSearching() const { return isTimerRunning() || client.isBusy(); }
    const Search& getSearch() const noexcept { return *search; }

    /** What the "Load" button does. */
    void load (const juce::ValueTree& entry);

    /** With the selected entry or pack, or an invalid tree. */
    std::function<void (const juce::ValueTree&)> onSelectionChanged;

    /** The processor has been given what the user chose, or is gone. The panel may be deleted from here. */
    std::function<void()> onFinished;

    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void addSwitch (juce::DrawableButton&, const juce::Drawable& offIcon, const juce::Drawable& onIcon, const juce::String& tooltip);
    void searchLocal();
    void watchProgress();
    juce::Rectangle<int> getSpinnerArea() const;

    void takeReplies();
    bool takeReply (const API_Adaptor::Response&);
    void addResponseToParse (const API_Adaptor::Response&);
    void followPagination (const juce::ValueTree& pagination);
    void notePurchase (const API_Adaptor::Response&);

    void open (const juce::ValueTree& entry);
    /** Without a name nothing happens. */
    void loadPreset (const juce::ValueTree& entry, const juce::String& name);
    void openFile (const juce::File&);
    void finish();

    juce::SharedResourcePointer<MySharedData> sharedData;
    LibraryManager& library;
    API_Adaptor& client;

    const juce::WeakReference<InternalPlugin> processor;
    const juce::String product;
    SearchType searchKind;
    juce::ValueTree presetIndex, packTree;
    std::shared_ptr<Search> search;

    SearchBox searchBox { "search", "search" };
    juce::DrawableButton localButton { "Local", juce::DrawableButton::ImageFitted };
    juce::DrawableButton onlineButton { "Online", juce::DrawableButton::ImageFitted };
    SearchCols columns;

    std::atomic<int> numLocalRequests { 0 };
    JobThread searchThread { "Preset Search" }, resultsParser { "Online Results Parser" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchLayout)
};
} // namespace tessarel
