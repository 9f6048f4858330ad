// The level controller: the legacy level report, one line per attempt posted to the maker's
// analytics service, and the file of lines it did not take.
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>

#include "legacy/NetworkConfig.h"
#include "core/app/ActionUpdate.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/log/FormUpload.h"
#include "core/app/GlobalVariables.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/input/Input.h"
#include "engine/loop/WallClock.h"
#include "level/GameLogic/GameLogic.h"
#include "net/HttpResponse.h"

namespace game {

namespace {

// Turns the result of a level attempt into a comma-separated line and sends it as a form field,
// with a file as the fallback. StartAnalyticsIEnumerator starts the coroutine SendAnalyticsData,
// which tests the values, empties the booster counters, has AnalyticsLine build the text and waits
// for the reply. Its early exits, before the line exists, store nothing. After that a missing or
// refused address, a failed post or an unexpected reply hands the line to
// SendAnalyticsDataFailSave.
constexpr net::Timeout kReportTimeout = std::chrono::seconds(30);

// Reads every entry as one digit string and sets it to 0.
template <typename Entries>
std::string DrainDigits(Entries& entries, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
    // No separator is added, so entries 2, 0 and 11 give "2011". A list shorter than count gives
    // fewer digits, not padding.
    digits += std::to_string(entries[i]);
    entries[i] = 0;
  }
  return digits;
}

int64_t LocalSecondsNow() { return engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond; }

}  // namespace

// Joins the parts of a dotted version without leading zero parts: "1.0.2" gives "102" and "0.3.10"
// gives "310".
std::string GameLogic::VersionDigits(std::string_view version) {
  std::string digits;
  std::size_t start = 0;
  // The last part has no dot after it, so its end is taken as the text's length and start then
  // passes it, which ends the loop. An empty version makes one pass and gives an empty string.
  while (start <= version.size()) {
    const std::size_t dot = std::min(version.find('.', start), version.size());
    const std::string_view part = version.substr(start, dot - start);
    // Empty parts go; "0" parts go until a part has been kept.
    if (!part.empty() && !(digits.empty() && part == "0")) digits += part;
    start = dot + 1;
  }
  return digits;
}

std::string GameLogic::AnalyticsLine(int32_t finishIndex, const std::string& boosterUse,
                                     const std::string& boosterBuy, int64_t secondsPlayed) const {
  // At most one of the three flags is 1. Index 3 is a retry, 2 a failure and 1 a win, but a win
  // with UseAddStep set counts as a failure: retry, win and fail then read 0, 0, 1.
  const int retry = finishIndex == 3 ? 1 : 0;
  const int win = finishIndex == 1 && !GlobalVariables::UseAddStep ? 1 : 0;
  const int fail = finishIndex == 2 || (finishIndex == 1 && GlobalVariables::UseAddStep) ? 1 : 0;
  UserDataManager& record = UserDataManager::Instance();
  std::string line = "GildmereAnalyticsAndroid";
  auto field = [&line](const std::string& value) {
    line += ',';
    line += value;
  };
  field(std::to_string(record.GetLevel()));
  field(VersionDigits(engine::Application::version()));
  field(std::to_string(record.GetCoin()));
  field(std::to_string(record.GetScrollNum()));
  field(std::to_string(secondsPlayed));
  field("1");
  field(std::to_string(retry));
  field(std::to_string(win));
  field(std::to_string(fail));
  field(boosterUse);
  field(boosterBuy);
  // Four fields are written whatever the number of targets, with 0 for those absent, so stepCount
  // keeps its place in the line.
  for (std::size_t i = 0; i < 4; ++i) field(std::to_string(i < target.size() ? target[i] : 0));
  field(std::to_string(stepCount));
  return line;
}

void GameLogic::StartAnalyticsIEnumerator(int32_t finishIndex) {
  if (!isActiveAndEnabled()) {
    DebugUtils::LogError(DebugType::NetWork, "Level report not sent: the level controller is inactive");
    return;
  }
  StartCoroutine(SendAnalyticsData(finishIndex));
}

engine::Routine GameLogic::SendAnalyticsData(int32_t finishIndex) {
  if (engine::Application::regionEnglishName() == "China") co_return;
  DebugUtils::Log(DebugType::NetWork, "regionInfo.Name" + gameObject().name());
  UserDataManager& records = UserDataManager::Instance();
  const int32_t coins = records.GetCoin();
  const int32_t scrolls = records.GetScrollNum();
  // Out-of-range totals end the report before the counters are emptied, so the booster counts stay
  // for a later attempt.
  if (coins > 5'000'000 || coins < 0 || scrolls > 1000 || scrolls < 0) co_return;

  UserData& record = records.userData();
  // Reading also zeroes the counters, so from here these two strings hold the only copy of the
  // counts. They are saved as zero before the post, and a failed post keeps them in the stored
  // line.
  const std::string boosterUse = DrainDigits(boosterUsageData, kBoosterUsageSlots);
  const std::string boosterBuy = DrainDigits(record.boosterPurchaseData, kBoosterUsageSlots);
  records.TrackChange("boosterPurchaseData");
  records.Save(true);

  const int64_t secondsPlayed = LocalSecondsNow() - GlobalVariables::LevelStartTime;
  if (secondsPlayed > kLongestReportedAttempt) co_return;
  const std::string line = AnalyticsLine(finishIndex, boosterUse, boosterBuy, secondsPlayed);

  const std::string address = NetworkConfig::AnalyticsDataAddress();
  if (address.empty()) {
    // An address left empty in the settings is a choice (offline builds), not a fault.
    engine::Debug::Log("NetWork : Level report kept: no address is set");
    SendAnalyticsDataFailSave(line);
    co_return;
  }
  if (!NetworkConfig::CheckUploadAddress(address, "Level report")) {
    SendAnalyticsDataFailSave(line);
    co_return;
  }
  const net::FormFields fields = {{"data", line}};
  std::shared_future<net::HttpResponse> response = FormUpload::Post(address, fields, kReportTimeout);
  // The coroutine is suspended here until the reply arrives; its locals, line among them, stay
  // alive for the fallback.
  const net::HttpResponse result = co_await response;
  if (!result.Ok()) {
    DebugUtils::LogError(DebugType::NetWork, "   |      " + result.error + "    Analytics|    ");
    SendAnalyticsDataFailSave(line);
  } else {
    DebugUtils::Log(DebugType::NetWork, result.body);
    // A completed request is not enough: unless the body is exactly "success", the line is kept.
    if (result.body != "success") SendAnalyticsDataFailSave(line);
  }
  DebugUtils::Log(DebugType::NetWork, "SendAnalyticsData success.");
  if (const std::string header = result.Header("response"); !header.empty()) {
    DebugUtils::Log(DebugType::NetWork, header);
  }
}

void GameLogic::SendAnalyticsDataFailSave(const std::string& savaData) {
  const std::string path = engine::Application::persistentDataPath() + std::string(NetworkConfig::LevelDataFile);
  std::string content;
  {
    // The inner block closes the reader before the same path is opened for writing. A file that
    // cannot be opened leaves content empty.
    std::ifstream in(path, std::ios::binary);
    if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file holding a single space counts as empty, so no stray separator is put before the first
  // line.
  content = content.empty() || content == " " ? savaData : content + "|" + savaData;
  // The oldest lines go first once the file would pass its limit; the newest is always kept.
  while (content.size() > kFailSaveLimit) {
    // Each pass drops the text up to the first bar: "a|b|c" becomes "b|c". With no bar left only
    // the newest line remains, and it stays even if it is over the limit.
    const std::size_t bar = content.find('|');
    if (bar == std::string::npos) break;
    content.erase(0, bar + 1);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) DebugUtils::LogError(DebugType::IO, "Level report lost: " + path + " could not be written");
}

// Does nothing unless GM_DEV_BUILD is defined. There, key A sends a report with index 1, and the
// item stays on the list until the controller is gone.
void GameLogic::WatchReportKey() {
#ifdef GM_DEV_BUILD
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  // On the normal list, so the key works while the level is paused too.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([self = engine::Handle<GameLogic>(this)](float) {
    GameLogic* logic = self.get();
    if (logic == nullptr) return true;
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) logic->StartAnalyticsIEnumerator(1);
    return false;
  }));
#endif
}

}  // namespace game
