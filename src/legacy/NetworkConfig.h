// The legacy HTTP services: the addresses of the level, money-spend, castle-name and cat-name
// uploads (settings) and the files of unsent analytics in the persistent data folder.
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
  // Unsent legacy analytics, under the persistent data folder.
  static constexpr std::string_view LevelDataFile = "/levelData.txt";
  static constexpr std::string_view MoneySpendFile = "/MoneySpend.txt";

  // The settings' values; empty when not set.
  static std::string AnalyticsDataAddress();
  static std::string AnalyticsMoneySpendAddress();
  static std::string AnalyticsCastltNameDataAddress();
  static std::string AnalyticsCatNameDataAddress();
  // Only http and https addresses are posted to.
  static bool IsWebAddress(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }
  // The legacy version service.
  static std::string GetVersionURL();
};

}  // namespace game
