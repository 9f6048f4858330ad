// The boot object: the day-pass analytics and the resending of legacy analytics files.
#include "startup/InitGame/InitGame.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <future>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "legacy/NetworkConfig.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "core/log/FormUpload.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "net/HttpResponse.h"
#include "startup/InitGame/InitGameShared.h"

namespace game {

using namespace boot;

// --- Day-pass analytics -----------------------------------------------------------------------

void InitGame::SendDayPassLevelAnalytic() {
  UserDataManager& manager = UserDataManager::Instance();
  UserData& record = manager.userData();
  if (record.FirstDownloadTime <= 0) return;
  const int64_t passed = NowSeconds() - record.FirstDownloadTime;
  const auto& days = GeneralConfig::SendDayPassLevelDay;
  // An older record may hold fewer flags than there are day counts.
  if (record.DayPassLevelSend.size() < days.size()) record.DayPassLevelSend.resize(days.size(), false);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const int64_t day = days[i];
    if (day * 86400 >= passed) break;
    if (record.DayPassLevelSend[i]) continue;
    const int32_t level = std::max(record.level - 1, 1);
    AnalyticsEvents::SendEvent("DayPassLevel", {{"Day" + std::to_string(day) + "PassLevel", std::to_string(level)}});
    record.DayPassLevelSend[i] = true;
    try {
      manager.Save(false);
    } catch (const std::exception& e) {
      // The flag stays set in memory; the next save writes it.
      DebugUtils::LogError(DebugType::IO, std::string("Day-pass flag not saved: ") + e.what());
    }
  }
}

// --- Legacy analytics -------------------------------------------------------------------------

engine::Routine InitGame::ResendLegacyAnalytics() {
  const std::string folder = engine::Application::persistentDataPath();
  const std::pair<std::string_view, std::string> files[] = {
      {NetworkConfig::LevelDataFile, NetworkConfig::AnalyticsDataAddress()},
      {NetworkConfig::MoneySpendFile, NetworkConfig::AnalyticsMoneySpendAddress()},
  };
  for (const auto& [file, address] : files) {
    const std::string path = folder + std::string(file);
    const std::optional<std::string> text = ReadText(path);
    // Nothing waiting in a file ends the resend; the next start tries again.
    if (!text || text->empty() || *text == " ") co_return;
    co_await PostLegacyFile(path, address, *text);
  }
}

engine::Routine InitGame::PostLegacyFile(std::string path, std::string address, std::string text) {
  if (address.empty()) {
    // An address left empty in the settings is a choice (offline builds), not a fault.
    engine::Debug::Log("NetWork : Legacy analytics kept in " + path + ": no address is set");
    co_return;
  }
  if (!NetworkConfig::CheckUploadAddress(address, "Legacy analytics in " + path)) co_return;
  // A named list: GCC 12 destroys a braced temporary inside co_await twice.
  const net::FormFields fields = {{"data", text}};
  const net::HttpResponse result = co_await FormUpload::Post(address, fields, kLegacyPostTimeout);
  if (!result.Ok()) {
    DebugUtils::LogError(DebugType::NetWork, "   |      " + result.error + "    Analytics|    ");
    co_return;
  }
  if (result.body != "success") co_return;
  // A level may have ended while the post was under way: only the text that was sent goes.
  const std::string now = ReadText(path).value_or("");
  std::string rest;
  if (now.starts_with(text)) {
    rest = now.substr(text.size());
    if (rest.starts_with("|")) rest.erase(0, 1);
  } else if (!now.empty()) {
    DebugUtils::LogError(DebugType::IO, "Legacy analytics sent but " + path + " changed meanwhile; it is kept whole");
    co_return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << rest;
  if (!out) DebugUtils::LogError(DebugType::IO, "Legacy analytics sent but " + path + " could not be rewritten");
}

}  // namespace game
