// The legacy HTTP services: their addresses (each service's scheme, host and port is a setting;
// the paths are fixed), the files of unsent analytics in the persistent data folder, and the rule
// of which addresses the game posts to.
#pragma once

#include <string>
#include <string_view>

namespace game {

class NetworkConfig {
 public:
  static constexpr std::string_view AnalyticsDataSetting = "legacy.analyticsDataUrl";
  static constexpr std::string_view AnalyticsMoneySpendSetting = "legacy.analyticsMoneySpendUrl";
  static constexpr std::string_view AnalyticsCastleNameSetting = "legacy.castleNameUrl";
  static constexpr std::string_view AnalyticsCatNameSetting = "legacy.catNameUrl";
  static constexpr std::string_view VersionSetting = "legacy.versionUrl";
  // Scheme, host and port of the legacy save, level-ranking and web services ("https://host").
  static constexpr std::string_view SaveServiceSetting = "legacy.saveServiceUrl";
  static constexpr std::string_view RankingServiceSetting = "legacy.rankingServiceUrl";
  static constexpr std::string_view WebServiceSetting = "legacy.webServiceUrl";
  // Unsent legacy analytics, under the persistent data folder.
  static constexpr std::string_view LevelDataFile = "/levelData.txt";
  static constexpr std::string_view MoneySpendFile = "/MoneySpend.txt";

  // The crash-report path on the analytics service; the older paths are kept for reference.
  static constexpr std::string_view bugUrl = "/log/upload_error_log_v2.php";
  static constexpr std::string_view bugUrl_A = "/log/upload_error_log.php";
  static constexpr std::string_view bugUrl_I = "/log/upload_error_log.php";
  static constexpr std::string_view SaveAllDataPath = "/gildmere/save_data.php";
  static constexpr std::string_view GetDataPath = "/gildmere/get_data.php?id=";
  static constexpr std::string_view GetVersionPath = "/gildmere/get_version.php?";
  static constexpr std::string_view SubmitScorePath = "/gildmere/submit_level.php?id=";
  static constexpr std::string_view GetRankListPath = "/gildmere/get_level_rank.php?ids=";
  static constexpr std::string_view GetAdWeightPath = "/gildmere/ad_weight_android.json";
  // The social graph's paths: only logged, never requested.
  static constexpr std::string_view GetFriendFbApiAddress = "me/friends?fields=picture, name";
  static constexpr std::string_view GetMyFbDataAddress = "me?fields=picture,name";
  static constexpr std::string_view GetInvitableFriendsAddress = "me/invitable_friends";
  static constexpr std::string_view GetPermission = "user_friends";
  static constexpr std::string_view ShareLinkURL_IOS = "";

  // True once a legacy restore has settled which record to keep.
  static inline bool isSuccessfulGetDataFromService = false;

  // The settings' values; empty when not set.
  static std::string AnalyticsDataAddress();
  static std::string AnalyticsMoneySpendAddress();
  static std::string AnalyticsCastltNameDataAddress();
  static std::string AnalyticsCatNameDataAddress();
  // The legacy version service.
  static std::string GetVersionURL();
  // A service's base followed by its path; empty while the service's setting is empty.
  static std::string SaveAllDataAddress();
  static std::string GetDataAddress();
  static std::string SubmitScoreAddress();
  static std::string GetRankList();
  static std::string GetAdWeightURL();

  // What the game sends to: https anywhere, plain http only to this machine (local development).
  static bool IsUploadAddress(std::string_view url);
  // The same; an address that is set but refused is logged as one line naming `what`.
  static bool CheckUploadAddress(std::string_view url, std::string_view what);
};

}  // namespace game
