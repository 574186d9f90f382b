// Searching the store, and paging through the results.

#include "web/API_Adaptor.h"
#include "web/CurrentUser.h"
#include "web/ServiceRequest.h"

namespace tessarel
{
namespace
{
// A clip search leaves out tempo bounds below these.
constexpr float minLowBpm = 80.0f, minHighBpm = 85.0f;

juce::String applicationName()
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    return application != nullptr ? application->getApplicationName() : juce::String (JucePlugin_Name);
}

/** The fields with which both audio searches end. */
juce::URL withAudioFilters (ServiceRequest& request, const SearchParameters& params)
{
    return request.withUnlessEmpty ("artist", params.artistId != -1 ? juce::String (params.artistId) : params.artistName)
        .withUnlessEmpty ("type", params.assetType)
        .withUnlessEmpty ("genre", params.genre)
        .withUnlessEmpty ("email", currentUser::email());
}
} // namespace

SearchParameters API_Adaptor::getSearchParameters() const
{
    const juce::ScopedLock lock (searchLock);
    return searchParams;
}

void API_Adaptor::editSearchParameters (const std::function<void (SearchParameters&)>& edit)
{
    const juce::ScopedLock lock (searchLock);
    edit (searchParams);
}

void API_Adaptor::storeSearch (const SearchParameters& params)
{
    const juce::ScopedLock lock (searchLock);
    const auto previous = std::exchange (searchParams, params);

    searchParams.artistId = previous.artistId;
    searchParams.assetType = previous.assetType;
}

void API_Adaptor::refreshSearch (const SearchParameters& params, bool clear)
{
    if (clear)
        reset();

    storeSearch (params);
    const auto search = getSearchParameters();

    switch (search.searchKind)
    {
        case SearchType::clipsAndAudioPacks: searchAudio (search); [[fallthrough]];
        case SearchType::audioPacks: searchPacks (search); break;
        case SearchType::presetsAndPresetPacks: searchForPresets (search); [[fallthrough]];
        case SearchType::presetPacks: searchPresetPacks (search); break;
    }
}

void API_Adaptor::nextPageOfSearchResults()
{
    if (auto search = getSearchParameters(); search.page < search.pages)
    {
        ++search.page;
        refreshSearch (search, false);
    }
}

void API_Adaptor::searchForPresets (const SearchParameters& params)
{
    storeSearch (params);
    addRequest (ServiceRequest (endpoint::getPresets)
                    .with ("product_name", params.productName)
                    .with ("user_email", currentUser::email())
                    .with ("page", params.page)
                    .withIf (params.packId != -1, "pack_id", params.packId)
                    .withUnlessEmpty ("search", params.search)
                    .withIf (params.ownedOnly, "owned_only", "1"),
                API_CALL);
}

void API_Adaptor::searchPresetPacks (const SearchParameters& params)
{
    storeSearch (params);
    addRequest (ServiceRequest (endpoint::searchPresetPacks)
                    .with ("search", params.search)
                    .with ("product_name", params.productName)
                    .with ("page", params.page)
                    .withUnlessEmpty ("email", currentUser::email()),
                API_CALL);
}

void API_Adaptor::searchAudio (const SearchParameters& params)
{
    storeSearch (params);
    addRequest (withAudioFilters (ServiceRequest (endpoint::searchAudio)
                                      .with ("search", params.search)
                                      .withIf (params.packId != -1, "pack_id", params.packId)
                                      .withIf (params.packId == -1 && params.packName.isNotEmpty(), "pack_name", params.packName)
                                      .withIf (params.pages > 0, "page", params.page)
                                      .withIf (params.bpmLow >= minLowBpm, "bpm_low", juce::String (params.bpmLow))
                                      .withIf (params.bpmHigh >= minHighBpm, "bpm_high", juce::String (params.bpmHigh)),
                                  params),
                API_CALL);
}

void API_Adaptor::searchPacks (const SearchParameters& params)
{
    storeSearch (params);
    addRequest (withAudioFilters (ServiceRequest (endpoint::searchAudioPacks)
                                      .with ("search", params.search)
                                      .with ("searchPlatform", applicationName())
                                      .withIf (params.pages > 0, "page", params.page)
                                      .withIf (params.bpmLow != 0.0f, "bpm_low", juce::String (params.bpmLow))
                                      .withIf (params.bpmHigh != 0.0f, "bpm_high", juce::String (params.bpmHigh)),
                                  params),
                API_CALL);
}

void API_Adaptor::openPack (int packId, SearchType kind)
{
    const juce::ScopedLock lock (searchLock);
    searchParams.packId = packId;
    searchParams.page = 0;
    searchParams.pages = 1;
    searchParams.search.clear();
    searchParams.searchKind = kind;
}

void API_Adaptor::viewPresetPackItems (int packId)
{
    openPack (packId, SearchType::presetsAndPresetPacks);
    addRequest (ServiceRequest (endpoint::getPresets)
                    .with ("pack_id", packId)
                    .with ("search", "")
                    .with ("page", 1)
                    .withUnlessEmpty ("user_email", currentUser::email()),
                API_CALL);
}

void API_Adaptor::viewPack (int packId, int page)
{
    openPack (packId, SearchType::clipsAndAudioPacks);
    addRequest (ServiceRequest (endpoint::searchAudio)
                    .with ("pack", packId)
                    .with ("search", "")
                    .with ("searchPlatform", applicationName())
                    .with ("page", page)
                    .withUnlessEmpty ("email", currentUser::email()),
                API_CALL);
}
} // namespace tessarel
