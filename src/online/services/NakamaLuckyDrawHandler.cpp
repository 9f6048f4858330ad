// The lucky-draw service.
#include "online/services/NakamaLuckyDrawHandler.h"

#include "core/record/DayStamp.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/loop/WallClock.h"
#include "online/core/NakamaManager.h"

namespace game {

// Fetches the latest lucky draw and decides which pop-up fits it. The two answer tests are pure
// functions of a response, while the castle check adds the connection, the stored date and a
// fetch. That check does not record anything: the caller must use MarkCastleLuckyDrawShownToday
// once the pop-up was shown, or it stays due all day.
std::shared_future<std::shared_ptr<NakamaLuckyDrawHandler::Response>>
NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(bool debugLogging) {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return NakamaRPCUtility::GetLastActiveLuckyDrawAsync(nullptr, nullptr, debugLogging);
  return NakamaRPCUtility::GetLastActiveLuckyDrawAsync(manager->client, manager->session, debugLogging);
}

bool NakamaLuckyDrawHandler::ShouldShowNoActiveLuckyDrawPopup(const std::shared_ptr<Response>& resp) {
  if (resp == nullptr || !resp->success || resp->HasError() || resp->LeaderboardId.empty()) return true;
  // A draw that is still running gives false here, whether or not it has winners yet.
  return resp->finished && (!resp->Result || resp->Result->empty());
}

bool NakamaLuckyDrawHandler::IsCastleDrawRunning(const std::shared_ptr<Response>& resp, int64_t now) {
  if (resp == nullptr || !resp->success || resp->HasError() || resp->LeaderboardId.empty()) return false;
  // The start is included and the end is not: with a window of 100 to 200, times 100 and 199 pass
  // and 200 fails.
  return resp->StartTime <= now && now < resp->EndTime;
}

ServerTask<bool> NakamaLuckyDrawHandler::ShouldShowCastleLuckyDrawAsync() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->IsOnline()) co_return false;
  const std::string today = engine::WallClock::Format(engine::WallClock::LocalTicks(), DayStamp::Pattern);
  // Compared before the fetch, so a day already marked costs no server call.
  if (engine::PlayerPrefs::GetString(CastleShownDateKey) == today) co_return false;
  const std::shared_ptr<Response> draw =
      co_await NakamaRPCUtility::GetLastActiveLuckyDrawAsync(manager->client, manager->session);
  // The clock is read after the wait, so a draw that ended meanwhile is not shown.
  co_return IsCastleDrawRunning(draw, engine::WallClock::UnixSeconds());
}

void NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday() {
  // Must use the same clock and pattern as the check above, because the two dates are compared as
  // text.
  engine::PlayerPrefs::SetString(CastleShownDateKey,
                                 engine::WallClock::Format(engine::WallClock::LocalTicks(), DayStamp::Pattern));
  engine::PlayerPrefs::Save();
}

}  // namespace game
