// The legacy HTTP services' addresses, read from the settings.
#include "legacy/NetworkConfig.h"

#include <array>

#include "core/log/DebugUtils.h"
#include "engine/system/Settings.h"

namespace game {

namespace {

// Builds the legacy services' addresses from the settings and decides which addresses may be
// posted to. Some getters return a setting whole, while others join a service's base to a fixed
// path through OnService; both give an empty string when the setting is missing. The getters do
// not check the scheme, so a sender has to pass the result through CheckUploadAddress itself.
std::string Setting(std::string_view key) { return engine::Settings::Get(key).value_or(""); }

std::string OnService(std::string_view serviceSetting, std::string_view path) {
  std::string base = Setting(serviceSetting);
  // Without this an unset service would yield the bare path, which is not empty and so looks
  // configured.
  if (base.empty()) return "";
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

}  // namespace

std::string NetworkConfig::AnalyticsDataAddress() { return Setting(AnalyticsDataSetting); }

std::string NetworkConfig::AnalyticsMoneySpendAddress() { return Setting(AnalyticsMoneySpendSetting); }

std::string NetworkConfig::AnalyticsCastltNameDataAddress() { return Setting(AnalyticsCastleNameSetting); }

std::string NetworkConfig::AnalyticsCatNameDataAddress() { return Setting(AnalyticsCatNameSetting); }

std::string NetworkConfig::GetVersionURL() { return Setting(VersionSetting); }

std::string NetworkConfig::SaveAllDataAddress() { return OnService(SaveServiceSetting, SaveAllDataPath); }

std::string NetworkConfig::GetDataAddress() { return OnService(SaveServiceSetting, GetDataPath); }

std::string NetworkConfig::SubmitScoreAddress() { return OnService(RankingServiceSetting, SubmitScorePath); }

std::string NetworkConfig::GetRankList() { return OnService(RankingServiceSetting, GetRankListPath); }

std::string NetworkConfig::GetAdWeightURL() { return OnService(WebServiceSetting, GetAdWeightPath); }

bool NetworkConfig::IsUploadAddress(std::string_view url) {
  constexpr std::string_view kHttps = "https://";
  constexpr std::string_view kHttp = "http://";
  if (url.starts_with(kHttps)) return url.size() > kHttps.size();
  if (!url.starts_with(kHttp)) return false;
  const std::string_view rest = url.substr(kHttp.size());
  // With no delimiter, find_first_of gives npos and the whole rest is taken.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A user part ("127.0.0.1@elsewhere") would name another host than it seems to.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with("[")) {
    // An IPv6 host contains colons, so it is cut after its bracket: "[::1]:8080" gives "[::1]",
    // where a cut at the first colon would leave "[".
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  constexpr std::array<std::string_view, 3> kLoopback = {"127.0.0.1", "localhost", "[::1]"};
  for (std::string_view loopback : kLoopback) {
    // The whole host must match, case included: "localhost:8080" passes, "localhost.example" does
    // not.
    if (host == loopback) return true;
  }
  return false;
}

bool NetworkConfig::CheckUploadAddress(std::string_view url, std::string_view what) {
  if (IsUploadAddress(url)) return true;
  // An empty address is refused without a log line.
  if (!url.empty()) {
    DebugUtils::LogError(DebugType::NetWork, std::string(what) +
                                                 " not sent: only https addresses, or http on this machine, are used");
  }
  return false;
}

}  // namespace game
