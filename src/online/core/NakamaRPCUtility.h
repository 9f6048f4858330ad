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

#include <nlohmann/json.hpp>

#include "online/core/JsonRecord.h"
#include "online/core/RPCError.h"
#include "online/core/ServerTask.h"
#include "online/core/UserDTO.h"
#include "online/core/UserDeltaDTO.h"

namespace nakama {
// Only shared pointers to these two are passed around in this header, so the bare names are enough
// and includers do not pull in the client library. The source file includes the full headers
// because it calls the client and dereferences the session.
class Client;
class Session;
}  // namespace nakama

namespace game {

// Keeps no state: client and session are handed into each call, so a call uses the pair its caller
// read at that moment. An answer is judged in layers: the pointer first, which is null when the
// call failed, then HasError for an error the server reported, then success and the data.
class NakamaRPCUtility {
 public:
  // True when an error is present with a code other than 0 or a non-empty message; `success`
  // plays no part.
  static bool HasError(const std::optional<RPCError>& error) {
    // Presence is tested first, as the other two tests read through the optional. An error object
    // with code 0 and an empty message counts as no error; code 0 with the message "x" counts as
    // one, and so does code 3 with an empty message.
    return error.has_value() && (error->code != 0 || !error->message.empty());
  }

  // The text of a server error code; -1 is what callers pass when there was no answer at all.
  static std::string GetErrorMessage(int errorCode);

  // The JSON text sent for a request: "{}" without one.
  template <class TRequest>
  static std::string RequestPayload(const TRequest* request) {
    // Can throw whatever the JSON writer throws; CallRPCAsync calls it inside a try block for that
    // reason.
    return request ? JsonRecord::Write(*request) : std::string("{}");
  }

  // The payload as the log shows it: every member named "otp", "transactionId" or
  // "transaction_ids" masked.
  static std::string MaskedForLog(const std::string& payload);

  // Calls the server function `rpcId`; the task ends on the main thread with the answer, or with
  // null after one error line. `request` may be null and is read before this returns.
  template <class TRequest, class TResponse>
  static ServerTask<std::shared_ptr<TResponse>> CallRPCAsync(const std::shared_ptr<nakama::Client>& client,
                                                       const std::shared_ptr<nakama::Session>& session,
                                                       const std::string& rpcId, const TRequest* request,
                                                       bool debugLogging = false) {
    // This function is deliberately an ordinary one and not a coroutine: the request is turned
    // into text right here, while the caller's object is certain to exist. From then on only the
    // text travels.
    std::string payload;
    try {
      payload = RequestPayload(request);
    } catch (const std::exception& e) {
      // A request that cannot be written is treated like a failed call. The caller gets a task
      // that is already finished with null, so the same null check covers this case and nothing is
      // sent.
      LogCallError(rpcId, e.what());
      return ServerTask<std::shared_ptr<TResponse>>::FromResult(nullptr);
    }
    // Client, session and function name are passed as references here but received by value in
    // Call, so the coroutine owns copies and the caller's variables may change or disappear while
    // it runs.
    return Call<TResponse>(client, session, rpcId, std::move(payload), debugLogging);
  }

  // A request without members, written as "{}".
  struct EmptyRequest {
    // The empty tuple leaves the JSON writer no members to visit. Having a real type for "no
    // arguments" lets these calls take the same path as the ones with a request.
    static constexpr auto JsonFields() { return std::make_tuple(); }
  };
  // An answer that carries only whether the function did its work.
  struct SuccessResponse {
    // Independent of the error below: an answer with success false and no error object has
    // HasError() false. A caller that needs to know whether the work was done has to look at both.
    bool success = false;
    std::optional<RPCError> error;
    // The class name in front is required. Inside the record a plain HasError would find this
    // member, which takes no argument, and not the static function. The same holds for the other
    // response records.
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    // The list that ties JSON names to members, used for writing and reading alike. The string is
    // the wire name and the pointer the C++ member, so a member can be renamed freely while a
    // changed string changes what is exchanged with the server. A field left out of the list is
    // not exchanged at all.
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("success", &SuccessResponse::success), JsonField("error", &SuccessResponse::error));
    }
  };

  using Client = std::shared_ptr<nakama::Client>;
  using Session = std::shared_ptr<nakama::Session>;
  // Shorthand for the type the wrappers return. The inner pointer is null after a failed call, so
  // it has to be tested before the record is read, even if only HasError is wanted.
  template <class R>
  using Answer = ServerTask<std::shared_ptr<R>>;

  // --- save copies ---
  using CheckUserDataStatusRequest = EmptyRequest;
  // Tells whether the server has a stored save and when it was last updated, without carrying the
  // save itself; FetchUserDataResponse has the data.
  struct CheckUserDataStatusResponse {
    bool success = false;
    int64_t lastUpdateTime = 0;
    bool hasData = false;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    // The alias R is local to this function and only shortens the member pointers. Most larger
    // records below use the same pattern, each with R naming itself.
    static constexpr auto JsonFields() {
      using R = CheckUserDataStatusResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("lastUpdateTime", &R::lastUpdateTime),
                             JsonField("hasData", &R::hasData), JsonField("error", &R::error));
    }
  };
  static Answer<CheckUserDataStatusResponse> CheckUserDataStatusAsync(const Client& client, const Session& session,
                                                                      bool debugLogging = false);

  using FetchUserDataRequest = EmptyRequest;
  // Has the same success, time and error members as the status answer, with the save in place of
  // the hasData flag.
  struct FetchUserDataResponse {
    bool success = false;
    // Optional, so an answer without a save can be told from a save whose fields are all at their
    // defaults. It must be tested before use, even when success is true.
    std::optional<UserDTO> data;
    int64_t lastUpdateTime = 0;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = FetchUserDataResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("data", &R::data),
                             JsonField("lastUpdateTime", &R::lastUpdateTime), JsonField("error", &R::error));
    }
  };
  static Answer<FetchUserDataResponse> FetchUserDataAsync(const Client& client, const Session& session,
                                                          bool debugLogging = false);

  // UpdateUserDataAsync fills this record by position. Adding or moving a field means changing
  // that initialiser too, above all for neighbours of the same type, where the compiler would not
  // object.
  struct UpdateUserDataRequest {
    UserDTO data;
    std::string reason;
    int64_t lastSyncTime = 0;
    static constexpr auto JsonFields() {
      using R = UpdateUserDataRequest;
      return std::make_tuple(JsonField("data", &R::data), JsonField("reason", &R::reason),
                             JsonField("lastSyncTime", &R::lastSyncTime));
    }
  };
  // The answer to a full save push. Beside the outcome it can carry purchases that are still
  // pending and the server's view of the save, which the answer to a delta push does not have.
  struct UpdateUserDataResponse {
    bool success = false;
    std::string message;
    int64_t updateTime = 0;
    std::optional<RPCError> error;
    // Its wire name is on the list of masked names, so the debug line shows "***" in place of the
    // list. The message above is masked too when its text starts with "pending_purchases:".
    std::vector<std::string> pending_purchases;
    // The record only transports this flag and the coin count after it. Nothing in this class
    // compares or merges saves, so acting on them is up to the caller.
    bool serverDataNewer = false;
    int64_t serverCoin = 0;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = UpdateUserDataResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("updateTime", &R::updateTime), JsonField("error", &R::error),
                             JsonField("pending_purchases", &R::pending_purchases),
                             JsonField("serverDataNewer", &R::serverDataNewer), JsonField("serverCoin", &R::serverCoin));
    }
  };
  // lastSyncTime comes before debugLogging and both have defaults. To switch on logging the time
  // must be written out as well: a lone true in that place would convert to the number 1 and be
  // sent as the sync time.
  static Answer<UpdateUserDataResponse> UpdateUserDataAsync(const Client& client, const Session& session,
                                                            const UserDTO& data, const std::string& reason,
                                                            int64_t lastSyncTime = 0, bool debugLogging = false);

  // Carries only the changes and a reason. Unlike the full update it has no lastSyncTime, so this
  // request gives the server no sync time outside the delta itself.
  struct UpdateUserDataDeltaRequest {
    UserDeltaDTO delta;
    std::string reason;
    static constexpr auto JsonFields() {
      using R = UpdateUserDataDeltaRequest;
      return std::make_tuple(JsonField("delta", &R::delta), JsonField("reason", &R::reason));
    }
  };
  // Differs from the full update's answer: it has a count of changed fields but no pending
  // purchases and no hint about newer server data. Code that needs those has to use the full
  // update.
  struct UpdateUserDataDeltaResponse {
    bool success = false;
    std::string message;
    int64_t updateTime = 0;
    int32_t changedFieldsCount = 0;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = UpdateUserDataDeltaResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("updateTime", &R::updateTime),
                             JsonField("changedFieldsCount", &R::changedFieldsCount), JsonField("error", &R::error));
    }
  };
  // Has no sync time parameter, so here debugLogging follows the reason directly, unlike in
  // UpdateUserDataAsync.
  static Answer<UpdateUserDataDeltaResponse> UpdateUserDataDeltaAsync(const Client& client, const Session& session,
                                                                      const UserDeltaDTO& delta,
                                                                      const std::string& reason,
                                                                      bool debugLogging = false);

  // --- purchases ---
  struct AcknowledgePurchasesRequest {
    // Spelled like its wire name, which is also one of the masked names: the whole list appears as
    // "***" in the debug line.
    std::vector<std::string> transaction_ids;
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("transaction_ids", &AcknowledgePurchasesRequest::transaction_ids));
    }
  };
  // acknowledgedCount is the server's number. It is not compared here with the number of ids sent,
  // so a caller that cares about a partial result must do that itself.
  struct AcknowledgePurchasesResponse {
    bool success = false;
    std::string message;
    int32_t acknowledgedCount = 0;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = AcknowledgePurchasesResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("acknowledgedCount", &R::acknowledgedCount), JsonField("error", &R::error));
    }
  };
  // An absent list sends an empty one.
  static Answer<AcknowledgePurchasesResponse> AcknowledgePurchasesAsync(
      const Client& client, const Session& session, const std::optional<std::vector<std::string>>& transactionIds,
      bool debugLogging = false);

  // The purchase token travels in transactionId. That wire name is masked in the log, while
  // productId and store stay readable, which leaves enough to follow a purchase in a debug log.
  struct ValidatePurchaseRequest {
    std::string transactionId;
    std::string productId;
    int32_t store = 0;
    static constexpr auto JsonFields() {
      using R = ValidatePurchaseRequest;
      return std::make_tuple(JsonField("transactionId", &R::transactionId), JsonField("productId", &R::productId),
                             JsonField("store", &R::store));
    }
  };
  using ValidatePurchaseResponse = SuccessResponse;
  // The product id comes first here, the token first in the request.
  static Answer<ValidatePurchaseResponse> ValidatePurchaseAsync(const Client& client, const Session& session,
                                                                const std::string& productId,
                                                                const std::string& purchaseToken, int32_t storeType,
                                                                bool debugLogging = false);

  // --- game data and product list ---
  struct VersionInfo {
    // Kept as text and passed on unparsed; this class does not order or compare versions.
    std::string version;
    static constexpr auto JsonFields() { return std::make_tuple(JsonField("version", &VersionInfo::version)); }
  };
  using GameDataVersionInfo = VersionInfo;
  using ProductInventoryVersionInfo = VersionInfo;
  // One record for two functions, the version of the game data and that of the product list. The
  // aliases below are the same type to the compiler, so an answer of one kind can be passed where
  // the other is expected without an error.
  struct GetVersionResponse {
    bool success = false;
    // May be absent even in an answer that was read without trouble, so test it before reading the
    // version.
    std::optional<VersionInfo> data;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetVersionResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("data", &R::data),
                             JsonField("error", &R::error));
    }
  };
  using GetGameDataVersionRequest = EmptyRequest;
  using GetGameDataVersionResponse = GetVersionResponse;
  using GetProductInventoryVersionRequest = EmptyRequest;
  using GetProductInventoryVersionResponse = GetVersionResponse;
  // The document kept as a tree for its reader.
  struct GetDocumentResponse {
    bool success = false;
    // A JSON tree and not a record, so the shape of the document is not checked when the answer is
    // read. Whoever reads the tree has to deal with missing members and wrong types.
    std::optional<nlohmann::json> data;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetDocumentResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("data", &R::data),
                             JsonField("error", &R::error));
    }
  };
  using GetGameDataRequest = EmptyRequest;
  using GetGameDataResponse = GetDocumentResponse;
  using GetProductInventoryRequest = EmptyRequest;
  using GetProductInventoryResponse = GetDocumentResponse;
  // The version calls return a short text and the document calls the whole tree, so a caller can
  // ask for the version first and fetch the document only when it differs from its own.
  static Answer<GetGameDataVersionResponse> GetGameDataVersionAsync(const Client& client, const Session& session,
                                                                    bool debugLogging = false);
  static Answer<GetGameDataResponse> GetGameDataAsync(const Client& client, const Session& session,
                                                      bool debugLogging = false);
  static Answer<GetProductInventoryVersionResponse> GetProductInventoryVersionAsync(const Client& client,
                                                                                    const Session& session,
                                                                                    bool debugLogging = false);
  static Answer<GetProductInventoryResponse> GetProductInventoryAsync(const Client& client, const Session& session,
                                                                      bool debugLogging = false);

  // --- get_app_versions_rpc ---
  static constexpr const char* kGetAppVersionsRpc = "get_app_versions_rpc";

  using GetAppVersionsRequest = EmptyRequest;

  // Two version texts, carried without being compared. Deciding whether the running app is too old
  // is left to the caller.
  struct AppVersionsData {
    std::string current_version;
    std::string min_version;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("current_version", &AppVersionsData::current_version),
                             JsonField("min_version", &AppVersionsData::min_version));
    }
  };

  // The data is optional: after a null check and HasError the caller still has to test it, since
  // an answer with success false may come without versions.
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

  // Written with the full types where the wrappers above use the short aliases; both spell the
  // same type, so the definition in the source file can use either.
  static ServerTask<AppVersionsAnswer> GetAppVersionsAsync(const std::shared_ptr<nakama::Client>& client,
                                                     const std::shared_ptr<nakama::Session>& session,
                                                     bool debugLogging = false);

  // --- get_last_active_lucky_draw_rpc ---
  static constexpr const char* kGetLastActiveLuckyDrawRpc = "get_last_active_lucky_draw_rpc";

  using GetLastActiveLuckyDrawRequest = EmptyRequest;

  // The C++ names differ from the wire names here, for example ImageUrl and "image_url". The match
  // is made only by the strings in JsonFields, so a typing error there is not caught by the
  // compiler.
  struct LuckyDrawPrizeInfo {
    int32_t Rank = 0;
    std::string Title;
    std::string ImageUrl;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("rank", &LuckyDrawPrizeInfo::Rank), JsonField("title", &LuckyDrawPrizeInfo::Title),
                             JsonField("image_url", &LuckyDrawPrizeInfo::ImageUrl));
    }
  };

  // Pairs a product with a number of tickets. The list of these in the draw answer is an ordinary
  // vector, so a product could appear twice; no lookup by id is built here.
  struct LuckyDrawSpecialProduct {
    std::string ProductId;
    int32_t TicketAmount = 0;

    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("product_id", &LuckyDrawSpecialProduct::ProductId),
                             JsonField("ticket_amount", &LuckyDrawSpecialProduct::TicketAmount));
    }
  };

  // The prize is held by value, so there is no presence test for it. An entry without prize data
  // would look like one with rank 0 and empty texts.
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
    // Three separate flags: success is about the call, active and finished about the draw. They
    // are passed on as received, and nothing here makes sure that active and finished exclude each
    // other.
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
    // A plain list, empty when there are no prizes, so it can be walked without a presence test.
    // The result below is optional instead, which keeps "not known yet" apart from "known, with no
    // winners".
    std::vector<LuckyDrawPrizeInfo> prizes;
    std::vector<LuckyDrawSpecialProduct> SpecialProducts;
    // The winners by user id, once known.
    std::optional<std::map<std::string, LuckyDrawWinnerEntry>> Result;
    std::optional<RPCError> error;

    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetLastActiveLuckyDrawResponse;
      // Mixes members spelled like their wire name, such as title, with ones that are not, such as
      // BannerUrl for "banner_url". When adding a field, take the string from the server's format
      // and not from the style of its neighbours.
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

  // Takes no draw id: the server chooses the draw, and LeaderboardId in the answer tells which one
  // it was.
  static ServerTask<LuckyDrawAnswer> GetLastActiveLuckyDrawAsync(const std::shared_ptr<nakama::Client>& client,
                                                           const std::shared_ptr<nakama::Session>& session,
                                                           bool debugLogging = false);

  // --- tournaments ---
  struct TournamentPrizeGrants {
    // Each amount is optional, so a prize that does not mention an item can be told from one that
    // grants 0 of it. Code that adds these up has to treat an absent value as nothing granted.
    std::optional<int32_t> Coin;
    std::optional<int32_t> BombNumber;
    std::optional<int32_t> GloveNumber;
    std::optional<int32_t> MalletNumber;
    std::optional<int32_t> DoubleBeesNumber;
    std::optional<int32_t> MagicMalletNumber;
    // The unusual capital B is part of the wire name "rainBowBallNumber" too. The C++ name could
    // be tidied, but the string has to stay as the server writes it.
    std::optional<int32_t> RainBowBallNumber;
    static constexpr auto JsonFields() {
      using R = TournamentPrizeGrants;
      return std::make_tuple(JsonField("coin", &R::Coin), JsonField("bombNumber", &R::BombNumber),
                             JsonField("gloveNumber", &R::GloveNumber), JsonField("malletNumber", &R::MalletNumber),
                             JsonField("doubleBeesNumber", &R::DoubleBeesNumber),
                             JsonField("magicMalletNumber", &R::MagicMalletNumber),
                             JsonField("rainBowBallNumber", &R::RainBowBallNumber));
    }
  };
  // Has the rank, title and image of a lucky draw prize and adds tickets and item grants. It is
  // used both in a tournament's metadata and in a player's achievements, so a change to the fields
  // affects both.
  struct TournamentPrizeInfo {
    int32_t Rank = 0;
    std::string Title;
    std::string ImageUrl;
    int32_t TicketAmount = 0;
    // Absent for a prize without items. The amounts inside are optional as well, so reading one
    // takes two tests, first the grants and then the amount.
    std::optional<TournamentPrizeGrants> Grants;
    static constexpr auto JsonFields() {
      using R = TournamentPrizeInfo;
      return std::make_tuple(JsonField("rank", &R::Rank), JsonField("title", &R::Title),
                             JsonField("image_url", &R::ImageUrl), JsonField("ticket_amount", &R::TicketAmount),
                             JsonField("grants", &R::Grants));
    }
  };
  // One price step of a list: a range of scores and the coins it costs. Each tier stands alone;
  // order, gaps and overlaps between tiers are not checked here.
  struct RefillScoreTier {
    int32_t MinScore = 0;
    // -1: no upper bound.
    int32_t MaxScore = 0;
    int32_t CoinCost = 0;
    // Both ends belong to the tier. With MinScore 10 and MaxScore 20 the scores 10 and 20 are
    // covered and 21 is not; with MinScore 21 and MaxScore -1 everything from 21 up is.
    // Neighbouring tiers must not share a border value, or both would answer true for it. The
    // score is 64 bits wide, so large server scores are compared without being cut.
    bool Covers(int64_t score) const { return score >= MinScore && (MaxScore == -1 || score <= MaxScore); }
    static constexpr auto JsonFields() {
      using R = RefillScoreTier;
      return std::make_tuple(JsonField("min_score", &R::MinScore), JsonField("max_score", &R::MaxScore),
                             JsonField("coin_cost", &R::CoinCost));
    }
  };
  // Just the two ends as received; this record does not check that the start lies before the end.
  struct TournamentLevelRange {
    int32_t StartLevel = 0;
    int32_t EndLevel = 0;
    static constexpr auto JsonFields() {
      using R = TournamentLevelRange;
      return std::make_tuple(JsonField("start_level", &R::StartLevel), JsonField("end_level", &R::EndLevel));
    }
  };
  // The settings of a tournament. It is used in both directions, inside CreateTournamentRequest
  // when one is made and inside TournamentInfo when one is read, so each wire name here has to
  // suit both.
  struct TournamentMetadata {
    std::vector<TournamentPrizeInfo> Prizes;
    // Optional, so a tournament without a level range can be told from one whose range is 0 to 0.
    std::optional<TournamentLevelRange> LevelRange;
    // A single price, carried beside the score tiers that follow. Nothing here chooses between the
    // two; that choice lies with the code that uses them.
    int32_t ChancePrice = 0;
    std::vector<RefillScoreTier> RefillScoreTiers;
    bool LossPenaltyEnabled = false;
    std::string GameSceneBackground;
    std::string GameIcon;
    std::string Banner;
    static constexpr auto JsonFields() {
      using R = TournamentMetadata;
      return std::make_tuple(JsonField("prizes", &R::Prizes), JsonField("level_range", &R::LevelRange),
                             JsonField("chance_price", &R::ChancePrice),
                             JsonField("refill_score_tiers", &R::RefillScoreTiers),
                             JsonField("loss_penalty_enabled", &R::LossPenaltyEnabled),
                             JsonField("game_scene_background", &R::GameSceneBackground),
                             JsonField("game_icon", &R::GameIcon), JsonField("banner", &R::Banner));
    }
  };
  // One tournament as the server describes it, used for the latest tournament as well as for the
  // items of the active list. It describes the tournament itself; the player's own progress is in
  // TournamentGameState.
  struct TournamentInfo {
    std::string Id;
    std::string Title;
    std::string Description;
    int32_t Category = 0;
    int32_t Size = 0;
    int32_t MaxSize = 0;
    bool CanEnter = false;
    int32_t StartActive = 0;
    int32_t EndActive = 0;
    int32_t Duration = 0;
    bool JoinRequired = false;
    // May be absent, and then there are no prizes, prices or images to show. Test it before
    // reading any of them.
    std::optional<TournamentMetadata> Metadata;
    static constexpr auto JsonFields() {
      using R = TournamentInfo;
      return std::make_tuple(JsonField("id", &R::Id), JsonField("title", &R::Title),
                             JsonField("description", &R::Description), JsonField("category", &R::Category),
                             JsonField("size", &R::Size), JsonField("max_size", &R::MaxSize),
                             JsonField("can_enter", &R::CanEnter), JsonField("start_active", &R::StartActive),
                             JsonField("end_active", &R::EndActive), JsonField("duration", &R::Duration),
                             JsonField("join_required", &R::JoinRequired), JsonField("metadata", &R::Metadata));
    }
  };
  // The player's standing in one tournament. The members keep the wire spelling, so names and
  // strings in JsonFields match one to one here.
  struct TournamentGameState {
    std::string tournament_id;
    int32_t last_level_id = 0;
    std::string last_status;
    int32_t chances_remaining = 0;
    static constexpr auto JsonFields() {
      using R = TournamentGameState;
      return std::make_tuple(JsonField("tournament_id", &R::tournament_id), JsonField("last_level_id", &R::last_level_id),
                             JsonField("last_status", &R::last_status),
                             JsonField("chances_remaining", &R::chances_remaining));
    }
  };
  // The common answer of resolve, prepare, complete and refill. Since the type does not say which
  // call it came from, the caller has to remember that when the meaning of a member depends on it.
  struct TournamentGameStateResponse {
    bool success = false;
    // Two separate flags from the server. Both start as false, so can_play being false does not by
    // itself mean that a refill is needed; needs_refill has to be read for that.
    bool can_play = false;
    bool needs_refill = false;
    int64_t score = 0;
    int64_t subscore = 0;
    int64_t deducted_cost = 0;
    // Optional even when the flags are set, so chances_remaining can only be read after testing
    // it.
    std::optional<TournamentGameState> state;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = TournamentGameStateResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("can_play", &R::can_play),
                             JsonField("needs_refill", &R::needs_refill), JsonField("score", &R::score),
                             JsonField("subscore", &R::subscore), JsonField("deducted_cost", &R::deducted_cost),
                             JsonField("state", &R::state), JsonField("error", &R::error));
    }
  };
  // The player's result in one tournament. It carries the name and icon along with the id, so a
  // list of results can be shown without fetching each tournament.
  struct TournamentAchievementEntry {
    std::string tournament_id;
    std::string tournament_name;
    std::string game_icon;
    int32_t rank = 0;
    int64_t score = 0;
    // Absent when the entry has no prize. It is separate from prize_granted, so a prize can be
    // present and not granted yet.
    std::optional<TournamentPrizeInfo> prize;
    bool prize_granted = false;
    bool seen = false;
    int64_t start_active = 0;
    int64_t ended_at = 0;
    static constexpr auto JsonFields() {
      using R = TournamentAchievementEntry;
      return std::make_tuple(JsonField("tournament_id", &R::tournament_id),
                             JsonField("tournament_name", &R::tournament_name), JsonField("game_icon", &R::game_icon),
                             JsonField("rank", &R::rank), JsonField("score", &R::score), JsonField("prize", &R::prize),
                             JsonField("prize_granted", &R::prize_granted), JsonField("seen", &R::seen),
                             JsonField("start_active", &R::start_active), JsonField("ended_at", &R::ended_at));
    }
  };
  // Written to JSON exactly as the caller filled it. The times are texts and are not parsed or
  // checked here, so a malformed one is noticed by the server at the earliest.
  struct CreateTournamentRequest {
    std::string SortOrder;
    TournamentMetadata Metadata;
    // The tiers, the background, the icon and the banner exist here and again inside Metadata, and
    // are sent in both places. Nothing copies one to the other, so a caller that wants them equal
    // has to set both.
    std::vector<RefillScoreTier> RefillScoreTiers;
    std::string Title;
    std::string Description;
    std::string StartLocalTime;
    std::string EndLocalTime;
    std::string GameSceneBackground;
    std::string GameIcon;
    std::string Banner;
    static constexpr auto JsonFields() {
      using R = CreateTournamentRequest;
      return std::make_tuple(JsonField("sort_order", &R::SortOrder), JsonField("metadata", &R::Metadata),
                             JsonField("refill_score_tiers", &R::RefillScoreTiers), JsonField("title", &R::Title),
                             JsonField("description", &R::Description),
                             JsonField("start_local_time", &R::StartLocalTime),
                             JsonField("end_local_time", &R::EndLocalTime),
                             JsonField("game_scene_background", &R::GameSceneBackground),
                             JsonField("game_icon", &R::GameIcon), JsonField("banner", &R::Banner));
    }
  };
  // Apart from the id and the message, whatever else the server returns in "data" stays an unread
  // tree, so its shape can change without a change to this record.
  struct CreateTournamentResponse {
    bool success = false;
    std::string message;
    std::string TournamentId;
    std::optional<nlohmann::json> data;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = CreateTournamentResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("tournament_id", &R::TournamentId), JsonField("data", &R::data),
                             JsonField("error", &R::error));
    }
  };
  using GetLastTournamentRequest = EmptyRequest;
  // The tournament is optional: "there is none" is an answer without an error and with nothing in
  // this member, which differs from a failed call, where the whole answer is null.
  struct GetLastTournamentResponse {
    bool success = false;
    std::optional<TournamentInfo> tournament;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetLastTournamentResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("tournament", &R::tournament),
                             JsonField("error", &R::error));
    }
  };
  // The requests naming one tournament.
  struct TournamentIdRequest {
    // The only member, so the aliases below are one type under four names. If one of these calls
    // ever needs a further field, it must get its own record, or the field would be sent by all of
    // them.
    std::string tournament_id;
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("tournament_id", &TournamentIdRequest::tournament_id));
    }
  };
  using SelectTournamentLevelRequest = TournamentIdRequest;
  using InitTournamentGameStateRequest = TournamentIdRequest;
  using RefillTournamentChancesRequest = TournamentIdRequest;
  using MarkTournamentAchievementSeenRequest = TournamentIdRequest;
  using MarkTournamentAchievementSeenResponse = SuccessResponse;
  // The level comes from the server and is not chosen by the client. 0 is also the starting value
  // of the member, so look at success and HasError before using it.
  struct SelectTournamentLevelResponse {
    bool success = false;
    int32_t level_id = 0;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = SelectTournamentLevelResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("level_id", &R::level_id),
                             JsonField("error", &R::error));
    }
  };
  // Names the level beside the tournament, which is why it cannot share TournamentIdRequest. Both
  // members are sent as the caller set them.
  struct PrepareTournamentPlayRequest {
    std::string tournament_id;
    int32_t level_id = 0;
    static constexpr auto JsonFields() {
      using R = PrepareTournamentPlayRequest;
      return std::make_tuple(JsonField("tournament_id", &R::tournament_id), JsonField("level_id", &R::level_id));
    }
  };
  struct CompleteTournamentPlayRequest {
    std::string tournament_id;
    // "win" or "lose".
    std::string result;
    // The move numbers are sent raw: that moves_used stays within move_limit is not checked, and
    // no score is worked out here. The score comes back in TournamentGameStateResponse.
    int32_t move_limit = 0;
    int32_t moves_used = 0;
    int32_t hard = 0;
    int32_t level_id = 0;
    static constexpr auto JsonFields() {
      using R = CompleteTournamentPlayRequest;
      return std::make_tuple(JsonField("tournament_id", &R::tournament_id), JsonField("result", &R::result),
                             JsonField("move_limit", &R::move_limit), JsonField("moves_used", &R::moves_used),
                             JsonField("hard", &R::hard), JsonField("level_id", &R::level_id));
    }
  };
  using GetMyTournamentAchievementsRequest = EmptyRequest;
  // The results are a plain list, so a player without any gets an empty list and not an absent
  // one. Their order is the one received; nothing is sorted here.
  struct GetMyTournamentAchievementsResponse {
    bool success = false;
    std::vector<TournamentAchievementEntry> results;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetMyTournamentAchievementsResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("results", &R::results),
                             JsonField("error", &R::error));
    }
  };
  // The members start at 0, but ListActiveTournamentsAsync fills all four from its own arguments,
  // so the defaults that matter for callers are those in its declaration.
  struct ListActiveTournamentsRequest {
    int32_t category_start = 0;
    int32_t category_end = 0;
    int32_t limit = 0;
    std::string cursor;
    static constexpr auto JsonFields() {
      using R = ListActiveTournamentsRequest;
      return std::make_tuple(JsonField("category_start", &R::category_start), JsonField("category_end", &R::category_end),
                             JsonField("limit", &R::limit), JsonField("cursor", &R::cursor));
    }
  };
  struct ListActiveTournamentsResponse {
    bool success = false;
    std::vector<TournamentInfo> tournaments;
    // Where the next page begins, for a further call to ListActiveTournamentsAsync. The wrapper
    // fetches a single page; going on until nothing is left is the caller's loop.
    std::string cursor;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = ListActiveTournamentsResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("tournaments", &R::tournaments),
                             JsonField("cursor", &R::cursor), JsonField("error", &R::error));
    }
  };

  // The request is taken by reference and turned into text before this returns, so the caller may
  // build it as a temporary. The same is true of the other calls that take a request record.
  static Answer<CreateTournamentResponse> CreateTournamentAsync(const Client& client, const Session& session,
                                                                const CreateTournamentRequest& request,
                                                                bool debugLogging = false);
  static Answer<GetLastTournamentResponse> GetLastTournamentAsync(const Client& client, const Session& session,
                                                                  bool debugLogging = false);
  // Called with client and session alone it sends
  // {"category_start":1,"category_end":1,"limit":100,"cursor":""}. debugLogging comes last, after
  // four defaulted arguments; a true written as the third argument would be taken as category 1
  // and switch no logging on.
  static Answer<ListActiveTournamentsResponse> ListActiveTournamentsAsync(
      const Client& client, const Session& session, int32_t categoryStart = 1, int32_t categoryEnd = 1,
      int32_t limit = 100, const std::optional<std::string>& cursor = std::nullopt, bool debugLogging = false);
  static Answer<SelectTournamentLevelResponse> SelectTournamentLevelAsync(const Client& client, const Session& session,
                                                                          const SelectTournamentLevelRequest& request,
                                                                          bool debugLogging = false);
  // Takes the alias InitTournamentGameStateRequest, which is the same type as the requests for
  // selecting a level and for refilling. The compiler therefore accepts any of them here, and only
  // the method chosen decides what happens on the server.
  static Answer<TournamentGameStateResponse> ResolveTournamentInProgressAsync(
      const Client& client, const Session& session, const InitTournamentGameStateRequest& request,
      bool debugLogging = false);
  static Answer<TournamentGameStateResponse> PrepareTournamentPlayAsync(const Client& client, const Session& session,
                                                                        const PrepareTournamentPlayRequest& request,
                                                                        bool debugLogging = false);
  static Answer<TournamentGameStateResponse> CompleteTournamentPlayAsync(const Client& client, const Session& session,
                                                                         const CompleteTournamentPlayRequest& request,
                                                                         bool debugLogging = false);
  static Answer<TournamentGameStateResponse> RefillTournamentChancesAsync(
      const Client& client, const Session& session, const RefillTournamentChancesRequest& request,
      bool debugLogging = false);
  static Answer<GetMyTournamentAchievementsResponse> GetMyTournamentAchievementsAsync(const Client& client,
                                                                                      const Session& session,
                                                                                      bool debugLogging = false);
  // An absent id sends the empty text.
  static Answer<MarkTournamentAchievementSeenResponse> MarkTournamentAchievementSeenAsync(
      const Client& client, const Session& session, const std::optional<std::string>& tournamentId,
      bool debugLogging = false);

  // --- companion, profile, account ---
  struct ChatbotMessageData {
    // The companion's reply and its mode, both plain texts. The mode is not limited to known
    // values here, so a reader should expect one it does not recognise.
    std::string reply_message;
    std::string reply_mode;
    static constexpr auto JsonFields() {
      using R = ChatbotMessageData;
      return std::make_tuple(JsonField("reply_message", &R::reply_message), JsonField("reply_mode", &R::reply_mode));
    }
  };
  using RefreshChatStatusRequest = EmptyRequest;
  // The companion's status stays a tree: the chat screens read it into their own record.
  using RefreshChatStatusResponse = GetDocumentResponse;
  // Holds the message alone. No length limit or emptiness test is applied before it is sent.
  struct SendChatbotMessageRequest {
    std::string message;
    static constexpr auto JsonFields() { return std::make_tuple(JsonField("message", &SendChatbotMessageRequest::message)); }
  };
  struct SendChatbotMessageResponse {
    bool success = false;
    // Optional, so a call that the server answered without a reply can be told from one whose
    // reply text is empty.
    std::optional<ChatbotMessageData> data;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = SendChatbotMessageResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("data", &R::data),
                             JsonField("error", &R::error));
    }
  };
  // Names the account by user id in the request itself, beside the session that is passed with the
  // call.
  struct MigrateChatBotRequest {
    std::string user_id;
    static constexpr auto JsonFields() { return std::make_tuple(JsonField("user_id", &MigrateChatBotRequest::user_id)); }
  };
  // An answer with the server's text.
  struct MessageResponse {
    // Shared by the chat migration, the metadata update and the unlinking call. Its message is the
    // server's text for the whole answer; the one inside the error belongs to the error, and only
    // that one counts for HasError.
    bool success = false;
    std::string message;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = MessageResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("error", &R::error));
    }
  };
  using MigrateChatBotResponse = MessageResponse;
  struct PurchaseAssetRequest {
    std::string asset_id;
    // "avatar" or "frame".
    std::string asset_type;
    static constexpr auto JsonFields() {
      using R = PurchaseAssetRequest;
      return std::make_tuple(JsonField("asset_id", &R::asset_id), JsonField("asset_type", &R::asset_type));
    }
  };
  // Repeats the id and type of the asset beside the outcome, so the answer can be handled without
  // keeping the request at hand.
  struct PurchaseAssetResponse {
    bool success = false;
    std::string message;
    // Holds the new balance itself and not the difference. It starts at 0 in a fresh record, so 0
    // means an empty purse only in an answer that reports success.
    int32_t updated_balance = 0;
    std::string asset_id;
    std::string asset_type;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = PurchaseAssetResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("updated_balance", &R::updated_balance), JsonField("asset_id", &R::asset_id),
                             JsonField("asset_type", &R::asset_type), JsonField("error", &R::error));
    }
  };
  // A record of its own because the server document nests the frame below "cosmetics". Another
  // cosmetic choice would be a further member here and leave the request around it unchanged.
  struct Cosmetics {
    std::string frameId;
    static constexpr auto JsonFields() { return std::make_tuple(JsonField("frameId", &Cosmetics::frameId)); }
  };
  struct UpdateAccountMetadataRequest {
    Cosmetics cosmetics;
    static constexpr auto JsonFields() {
      return std::make_tuple(JsonField("cosmetics", &UpdateAccountMetadataRequest::cosmetics));
    }
  };
  using UpdateAccountMetadataResponse = MessageResponse;
  // Both members are strings and the wrapper fills them by position, so the user id has to stay in
  // front of the code.
  struct VerifyPhoneNumberRequest {
    std::string userId;
    std::string otp;
    static constexpr auto JsonFields() {
      using R = VerifyPhoneNumberRequest;
      return std::make_tuple(JsonField("userId", &R::userId), JsonField("otp", &R::otp));
    }
  };
  // The members beginning with "recovered" belong together. The flag says whether the others mean
  // something; without it they are just empty texts and level 0.
  struct VerifyPhoneNumberResponse {
    bool success = false;
    std::string message;
    bool recovered = false;
    std::string recoveredId;
    std::string recoveredDisplayName;
    int32_t recoveredLevel = 0;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = VerifyPhoneNumberResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("message", &R::message),
                             JsonField("recovered", &R::recovered), JsonField("recoveredId", &R::recoveredId),
                             JsonField("recoveredDisplayName", &R::recoveredDisplayName),
                             JsonField("recoveredLevel", &R::recoveredLevel), JsonField("error", &R::error));
    }
  };
  using UnlinkQemraMessengerRequest = EmptyRequest;
  using UnlinkQemraMessengerResponse = MessageResponse;
  using GetDynamicAssetsRequest = EmptyRequest;
  struct GetDynamicAssetsResponse {
    bool success = false;
    // Pairs of text, looked up by key. A map keeps them sorted by key, so the order in which the
    // server listed them is lost. It is not optional, so it can be searched without a presence
    // test.
    std::map<std::string, std::string> data;
    std::optional<RPCError> error;
    bool HasError() const { return NakamaRPCUtility::HasError(error); }
    static constexpr auto JsonFields() {
      using R = GetDynamicAssetsResponse;
      return std::make_tuple(JsonField("success", &R::success), JsonField("data", &R::data),
                             JsonField("error", &R::error));
    }
  };

  // The answer is the same tree-carrying type as for game data and the product list, so the caller
  // has to test its data and then read the members it needs.
  static Answer<RefreshChatStatusResponse> RefreshChatStatusAsync(const Client& client, const Session& session,
                                                                  bool debugLogging = false);
  static Answer<SendChatbotMessageResponse> SendChatbotMessageAsync(const Client& client, const Session& session,
                                                                    const std::string& message,
                                                                    bool debugLogging = false);
  static Answer<MigrateChatBotResponse> MigrateChatBotAsync(const Client& client, const Session& session,
                                                            const std::string& userId, bool debugLogging = false);
  static Answer<PurchaseAssetResponse> PurchaseAssetAsync(const Client& client, const Session& session,
                                                          const std::string& assetId, const std::string& assetType,
                                                          bool debugLogging = false);
  static Answer<UpdateAccountMetadataResponse> UpdateAccountMetadataAsync(const Client& client, const Session& session,
                                                                          const std::string& frameId,
                                                                          bool debugLogging = false);
  // The answer type reports a recovered account too, so a successful call can mean more than a
  // confirmed code: the caller should look at the recovered flag before going on with the current
  // player data.
  static Answer<VerifyPhoneNumberResponse> VerifyPhoneNumberAsync(const Client& client, const Session& session,
                                                                  const std::string& userId,
                                                                  const std::string& otpCode, bool debugLogging = false);
  static Answer<UnlinkQemraMessengerResponse> UnlinkQemraMessengerAsync(const Client& client, const Session& session,
                                                                        bool debugLogging = false);
  static Answer<GetDynamicAssetsResponse> GetDynamicAssetsAsync(const Client& client, const Session& session,
                                                                bool debugLogging = false);

 private:
  using RpcCall = OnMainThread<std::optional<std::string>>;

  // Sends the payload; the answer's payload text on the main thread, or nullopt after the error line.
  static ServerTask<std::optional<std::string>> SendAsync(std::shared_ptr<nakama::Client> client,
                                                    std::shared_ptr<nakama::Session> session, std::string rpcId,
                                                    std::string payload, bool debugLogging);
  // Declared in the class and defined in the source file, so the templates here can report errors
  // without this header including the engine's logging.
  static void LogCallError(const std::string& rpcId, const std::string& message);
  static void LogNull(const std::string& rpcId, const std::string& payload);

  // Takes everything by value, as the coroutine goes on after its caller has returned. It sits in
  // the header because it is a template on the response type; the part that does not depend on
  // that type is in SendAsync and is compiled once.
  template <class TResponse>
  static ServerTask<std::shared_ptr<TResponse>> Call(std::shared_ptr<nakama::Client> client,
                                               std::shared_ptr<nakama::Session> session, std::string rpcId,
                                               std::string payload, bool debugLogging) {
    // rpcId is copied and not moved like the others, because the log lines further down still need
    // it. A moved-from name would leave them without the name of the function that failed.
    const std::optional<std::string> answer =
        co_await SendAsync(std::move(client), std::move(session), rpcId, std::move(payload), debugLogging);
    // SendAsync has already written the error line, so nothing is logged here; a second line would
    // report one failure twice.
    if (!answer) co_return nullptr;
    std::shared_ptr<TResponse> result;
    try {
      // An answer that arrived but does not fit the record is a failure like any other: the
      // exception is caught here, logged under the function's name and turned into null, so it
      // does not escape through the task.
      result = JsonRecord::Read<TResponse>(*answer);
    } catch (const std::exception& e) {
      LogCallError(rpcId, e.what());
      co_return nullptr;
    }
    // Reached when reading raised no exception and still gave no record. The caller gets null as
    // after a failure, and only a debug run leaves a trace of the difference.
    if (!result && debugLogging) LogNull(rpcId, *answer);
    co_return result;
  }
};

}  // namespace game
