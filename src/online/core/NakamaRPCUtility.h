// The typed server-function wrappers with their request and answer records; here only the app
// versions that the boot sequence compares with the client's own and the current lucky draw.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/core/RPCError.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaRPCUtility {
 public:
  static constexpr const char* kGetAppVersionsRpc = "get_app_versions_rpc";

  struct AppVersionsData {
    std::string current_version;
    std::string min_version;
  };

  struct GetAppVersionsResponse {
    bool success = false;
    std::optional<AppVersionsData> data;
    std::optional<RPCError> error;
  };

  using AppVersionsAnswer = std::shared_ptr<GetAppVersionsResponse>;

  // Calls "get_app_versions_rpc" with an empty request. Never throws: a failure is a null answer
  // or one without success. Without a client or a session the answer is null at once.
  static std::shared_future<AppVersionsAnswer> GetAppVersionsAsync(
      const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
      bool debugLogging);

  static constexpr const char* kGetLastActiveLuckyDrawRpc = "get_last_active_lucky_draw_rpc";

  struct LuckyDrawPrizeInfo {
    int32_t Rank = 0;
    std::string Title;
    std::string ImageUrl;
  };

  struct LuckyDrawSpecialProduct {
    std::string ProductId;
    int32_t TicketAmount = 0;
  };

  struct LuckyDrawWinnerEntry {
    LuckyDrawPrizeInfo Prize;
    bool Received = false;
  };

  // The current or latest lucky draw.
  struct GetLastActiveLuckyDrawResponse {
    bool success = false;
    bool active = false;
    bool finished = false;
    // Empty when there is no draw.
    std::string LeaderboardId;
    std::string title;
    std::string description;
    std::string BannerUrl;
    // Unix seconds; the draw runs while StartTime <= now < EndTime.
    int64_t StartTime = 0;
    int64_t EndTime = 0;
    std::vector<LuckyDrawPrizeInfo> prizes;
    std::vector<LuckyDrawSpecialProduct> SpecialProducts;
    // The winners by user id, once known.
    std::map<std::string, LuckyDrawWinnerEntry> Result;
    std::optional<RPCError> error;

    // An error is present with a code or a message.
    bool HasError() const { return error.has_value() && (error->code != 0 || !error->message.empty()); }
  };

  using LuckyDrawAnswer = std::shared_ptr<GetLastActiveLuckyDrawResponse>;

  // Calls "get_last_active_lucky_draw_rpc" with an empty request; the same failure rules.
  static std::shared_future<LuckyDrawAnswer> GetLastActiveLuckyDrawAsync(
      const std::shared_ptr<nakama::Client>& client, const std::shared_ptr<nakama::Session>& session,
      bool debugLogging);
};

}  // namespace game
