// The lucky-draw service; here the fetch of the current draw, the test of whether there is one
// to show, whether the castle's pop-up is due today, and the day the castle last showed it.
#pragma once

#include <future>
#include <memory>

#include "online/core/NakamaRPCUtility.h"
#include "online/core/ServerTask.h"

namespace game {

class NakamaLuckyDrawHandler {
 public:
  using Response = NakamaRPCUtility::GetLastActiveLuckyDrawResponse;

  // Stored-settings key of the last castle pop-up's local date, "yyyy:MM:dd".
  static constexpr const char* CastleShownDateKey = "LuckyDrawCastleShownDate";

  // The current or latest draw; null without a client or a session.
  static std::shared_future<std::shared_ptr<Response>> GetLastActiveLuckyDrawAsync(bool debugLogging);
  // True for an empty answer (missing, failed, with an error or without a leaderboard) and for
  // a finished draw without winners.
  static bool ShouldShowNoActiveLuckyDrawPopup(const std::shared_ptr<Response>& resp);
  // True when online, not yet shown today, the last draw is not empty and now lies in its time
  // window. A missing or failed answer is false.
  static ServerTask<bool> ShouldShowCastleLuckyDrawAsync();
  // The castle's test on one answer at Unix second `now`.
  static bool IsCastleDrawRunning(const std::shared_ptr<Response>& resp, int64_t now);
  // Stores today's local date under CastleShownDateKey and saves the stored settings.
  static void MarkCastleLuckyDrawShownToday();
};

}  // namespace game
