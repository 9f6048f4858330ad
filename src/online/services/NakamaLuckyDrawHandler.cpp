// The lucky-draw service.
#include "online/services/NakamaLuckyDrawHandler.h"

#include "core/DayStamp.h"
#include "engine/PlayerPrefs.h"
#include "engine/WallClock.h"
#include "online/core/NakamaManager.h"

namespace game {

std::shared_future<std::shared_ptr<NakamaLuckyDrawHandler::Response>>
NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(bool debugLogging) {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr) return NakamaRPCUtility::GetLastActiveLuckyDrawAsync(nullptr, nullptr, debugLogging);
  return NakamaRPCUtility::GetLastActiveLuckyDrawAsync(manager->client, manager->session, debugLogging);
}

bool NakamaLuckyDrawHandler::ShouldShowNoActiveLuckyDrawPopup(const std::shared_ptr<Response>& resp) {
  if (resp == nullptr || !resp->success || resp->HasError() || resp->LeaderboardId.empty()) return true;
  return resp->finished && (!resp->Result || resp->Result->empty());
}

void NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday() {
  engine::PlayerPrefs::SetString(CastleShownDateKey,
                                 engine::WallClock::Format(engine::WallClock::LocalTicks(), DayStamp::Pattern));
  engine::PlayerPrefs::Save();
}

}  // namespace game
