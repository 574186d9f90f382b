#pragma once

/** The web service's request paths, below its base URL. See serviceUrl() and API_Adaptor::Response::isFrom(). */
namespace tessarel::endpoint
{
inline constexpr auto reportCrash = "crashlogs/report_crash/";
inline constexpr auto startSession = "usage/start_session/";
inline constexpr auto sendErrorEmail = "send_error_email/";

inline constexpr auto login = "customer/login/";
inline constexpr auto googleLogin = "customer/google_login/";
inline constexpr auto registerCustomer = "customer/register/";
inline constexpr auto getPurchases = "customer/get_purchases/";
inline constexpr auto getUserInfo = "registration/get_user_info/";
inline constexpr auto setUserInfo = "registration/set_user_info/";
inline constexpr auto getProfileImage = "registration/get_profile_image/";
inline constexpr auto uploadProfileImage = "registration/upload_profile_image/";

inline constexpr auto getPreset = "presets/get_preset/";
inline constexpr auto getPresets = "presets/get_presets/";
inline constexpr auto uploadPreset = "presets/upload_preset/";
inline constexpr auto updatePreset = "presets/update/";
inline constexpr auto downloadPreset = "presets/download_preset/";
inline constexpr auto deletePreset = "presets/delete/";
inline constexpr auto addPresetToPack = "presets/add_preset_to_pack/";
inline constexpr auto setPresetPurchased = "presets/PV_asset_purchased/";
inline constexpr auto purchasePreset = "presets/purchase/";
inline constexpr auto purchasePresetPack = "presets/purchase_pack/";
inline constexpr auto listPresetPacks = "presets/list_packs/";
inline constexpr auto searchPresetPacks = "presets/search_packs/";
inline constexpr auto getPresetPack = "presets/get_pack/";
inline constexpr auto updatePresetPack = "presets/pack/update/";
inline constexpr auto getPackImage = "presets/get_pack_image/";

inline constexpr auto getAudioInfo = "clip/get_audio_info/";
inline constexpr auto getAudioPack = "clip/get_pack_info/";
inline constexpr auto updateAudioPack = "clips/pack/update/";
inline constexpr auto purchaseClip = "clip/purchase/";
inline constexpr auto purchaseAudioPack = "clip/purchase_pack/";
inline constexpr auto uploadAudio = "clip/upload_audio/";
inline constexpr auto setAudioThumbnail = "clip/set_audio_thumbnail/";
inline constexpr auto searchAudioPacks = "clip/search_packs/";
inline constexpr auto searchAudio = "audioclip/search_audio/";
inline constexpr auto setAudioOwned = "audioclip/set_audio_owned/";

inline constexpr auto getProducerInfo = "producer/get_producer_info/";
inline constexpr auto getProducerImage = "producer/get_producer_image/";

inline constexpr auto getNews = "marketing/get_news/";
inline constexpr auto getPluginAd = "marketing/get_plugin_ad/";
inline constexpr auto getCurrentVersions = "updates/get_all_current_versions/";
} // namespace tessarel::endpoint
