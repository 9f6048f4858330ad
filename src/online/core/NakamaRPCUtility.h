// Every call of a server function goes through CallRPCAsync: the request record written as JSON,
// sent through the game server's client, the answer read back into its record. A failure of any
// kind is one error line and an absent answer, never a failed task. Also the error model
// (HasError, GetErrorMessage) and the typed wrappers with their records.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "online/core/JsonRecord.h"
#include "online/core/RPCError.h"
#include "online/core/Task.h"

namespace nakama {
class Client;
class Session;
}  // namespace nakama

namespace game {

class NakamaRPCUtility {
 public:
  // True when an error is present with a code other than 0 or a non-empty message; `success`
  // plays no part.
  static bool HasError(const std::optional<RPCError>& error) {
    return error.has_value() && (error->code != 0 || !error->message.empty());
  }

  // The text of a server error code; -1 is what callers pass when there was no answer at all.
  static std::string GetErrorMessage(int errorCode);

  // The JSON text sent for a request: "{}" without one.
  template <class TRequest>
  static std::string RequestPayload(const TRequest* request) {
    return request ? JsonRecord::Write(*request) : std::string("{}");
  }

  // The payload as the log shows it: every member named "otp" masked.
  static std::string MaskedForLog(const std::string& payload);

  // Calls the server function `rpcId`; the task ends on the main thread with the answer, or with
  // null after one error line. `request` may be null and is read before this returns.
  template <class TRequest, class TResponse>
  static Task<std::shared_ptr<TResponse>> CallRPCAsync(const std::shared_ptr<nakama::Client>& client,
                                                       const std::shared_ptr<nakama::Session>& session,
                                                       const std::string& rpcId, const TRequest* request,
                                                       bool debugLogging = false) {
    std::string payload;
    try {
      payload = RequestPayload(request);
    } catch (const std::exception& e) {
      LogCallError(rpcId, e.what());
      return Task<std::shared_ptr<TResponse>>::FromResult(nullptr);
    }
    return Call<TResponse>(client, session, rpcId, std::move(payload), debugLogging);
  }

  // --- get_app_versions_rpc ---
  static constexpr const char* kGetAppVersionsRpc = "get_app_versions_rpc";

  struct GetAppVersionsRequest {
    static constexpr auto JsonFields() { return std::make_tuple(); }
  };

  struct AppVersionsData {
    std::string current_version;
    std::string min_version;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("current_version", &AppVersionsData::current_version),
                             JsonField("min_version", &AppVersionsData::min_version));
    }
  };

  struct GetAppVersionsResponse {
    bool success = false;
    std::optional<AppVersionsData> data;
    std::optional<RPCError> error;

    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("success", &GetAppVersionsResponse::success),
                             JsonField("data", &GetAppVersionsResponse::data),
                             JsonField("error", &GetAppVersionsResponse::error));
    }
  };

  using AppVersionsAnswer = std::shared_ptr<GetAppVersionsResponse>;

  static Task<AppVersionsAnswer> GetAppVersionsAsync(const std::shared_ptr<nakama::Client>& client,
                                                     const std::shared_ptr<nakama::Session>& session,
                                                     bool debugLogging = false);

  // --- get_last_active_lucky_draw_rpc ---
  static constexpr const char* kGetLastActiveLuckyDrawRpc = "get_last_active_lucky_draw_rpc";

  struct GetLastActiveLuckyDrawRequest {
    static constexpr auto JsonFields() { return std::make_tuple(); }
  };

  struct LuckyDrawPrizeInfo {
    int32_t Rank = 0;
    std::string Title;
    std::string ImageUrl;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("rank", &LuckyDrawPrizeInfo::Rank), JsonField("title", &LuckyDrawPrizeInfo::Title),
                             JsonField("image_url", &LuckyDrawPrizeInfo::ImageUrl));
    }
  };

  struct LuckyDrawSpecialProduct {
    std::string ProductId;
    int32_t TicketAmount = 0;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("product_id", &LuckyDrawSpecialProduct::ProductId),
                             JsonField("ticket_amount", &LuckyDrawSpecialProduct::TicketAmount));
    }
  };

  struct LuckyDrawWinnerEntry {
    LuckyDrawPrizeInfo Prize;
    bool Received = false;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("prize", &LuckyDrawWinnerEntry::Prize),
                             JsonField("received", &LuckyDrawWinnerEntry::Received));
    }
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

    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetLastActiveLuckyDrawResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("active", &R::active),
                             JsonField("finished", &R::finished), JsonField("leaderboard_id", &R::LeaderboardId),
                             JsonField("title", &R::title), JsonField("description", &R::description),
                             JsonField("banner_url", &R::BannerUrl), JsonField("start_time", &R::StartTime),
                             JsonField("end_time", &R::EndTime), JsonField("prizes", &R::prizes),
                             JsonField("special_products", &R::SpecialProducts), JsonField("result", &R::Result),
                             JsonField("error", &R::error));
    }
  };

  using LuckyDrawAnswer = std::shared_ptr<GetLastActiveLuckyDrawResponse>;

  static Task<LuckyDrawAnswer> GetLastActiveLuckyDrawAsync(const std::shared_ptr<nakama::Client>& client,
                                                           const std::shared_ptr<nakama::Session>& session,
                                                           bool debugLogging = false);

 private:
  using RpcCall = OnMainThread<std::optional<std::string>>;

  // Sends the payload; the answer's payload text on the main thread, or nullopt after the error line.
  static Task<std::optional<std::string>> SendAsync(std::shared_ptr<nakama::Client> client,
                                                    std::shared_ptr<nakama::Session> session, std::string rpcId,
                                                    std::string payload, bool debugLogging);
  static void LogCallError(const std::string& rpcId, const std::string& message);
  static void LogNull(const std::string& rpcId, const std::string& payload);

  template <class TResponse>
  static Task<std::shared_ptr<TResponse>> Call(std::shared_ptr<nakama::Client> client,
                                               std::shared_ptr<nakama::Session> session, std::string rpcId,
                                               std::string payload, bool debugLogging) {
    const std::optional<std::string> answer =
        co_await SendAsync(std::move(client), std::move(session), rpcId, std::move(payload), debugLogging);
    if (!answer) co_return nullptr;
    std::shared_ptr<TResponse> result;
    try {
      result = JsonRecord::Read<TResponse>(*answer);
    } catch (const std::exception& e) {
      LogCallError(rpcId, e.what());
      co_return nullptr;
    }
    if (!result && debugLogging) LogNull(rpcId, *answer);
    co_return result;
  }
};

}  // namespace game
