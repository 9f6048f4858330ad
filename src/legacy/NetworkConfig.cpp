// The legacy HTTP services' addresses, read from the settings.
#include "legacy/NetworkConfig.h"

#include "engine/system/Settings.h"

namespace game {

std::string NetworkConfig::AnalyticsDataAddress() {
  return engine::Settings::Get(AnalyticsDataSetting).value_or("");
}

std::string NetworkConfig::AnalyticsMoneySpendAddress() {
  return engine::Settings::Get(AnalyticsMoneySpendSetting).value_or("");
}

std::string NetworkConfig::AnalyticsCastltNameDataAddress() {
  return engine::Settings::Get(AnalyticsCastleNameSetting).value_or("");
}

std::string NetworkConfig::AnalyticsCatNameDataAddress() {
  return engine::Settings::Get(AnalyticsCatNameSetting).value_or("");
}

std::string NetworkConfig::GetVersionURL() { return engine::Settings::Get(VersionSetting).value_or(""); }

}  // namespace game
