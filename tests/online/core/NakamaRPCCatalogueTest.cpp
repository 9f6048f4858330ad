// Every typed server-function wrapper against the recording stand-in: the function id and the
// exact request it sends, and how its answer record reads a golden answer.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "nakama/Client.h"
#include "nakama/Session.h"
#include "core/app/MainThreadDispatcher.h"
#include "online/core/NakamaRPCUtility.h"
#include "support/EngineFixture.h"
#include "support/FakeNakamaServer.h"

namespace {

using json = nlohmann::json;
using U = game::NakamaRPCUtility;
using game::ServerTask;

// Pairs one wrapper call with the traffic it must cause. The test loads every row's answer into
// the server first, then runs the rows one after another, so a row must not depend on what another
// row returned.
struct Row {
  // The id is used twice: to register the answer under "POST /v2/rpc/" plus the id, and to check
  // the path of the request that arrived. A wrapper that calls a different function therefore
  // misses its answer and fails the path check too.
  const char* rpc;
  // The request as the server receives it.
  const char* request;
  // This is the inner payload text. The test puts it as a string into the answer envelope, so it
  // must be valid JSON by itself but needs no escaping here.
  const char* answer;
  // Calls the wrapper and checks the answer it read.
  std::function<ServerTask<bool>(const U::Client&, const U::Session&)> call;
};

// Reduces a plain success answer to a bool: true when the awaited pointer is not null. The
// record's own success flag is not looked at. The task is taken by value, so the coroutine's frame
// owns it while it waits.
ServerTask<bool> NoArgs(ServerTask<std::shared_ptr<U::SuccessResponse>> call) { co_return static_cast<bool>(co_await call); }

// The lambdas are coroutines without captures, so a running task needs nothing from the closure.
// They do take the client and session by reference, and the frame keeps just that reference, so
// both must outlive the task; the fixture holds them for the whole test. Checks made with EXPECT
// inside a lambda report the exact member that failed, while those in the co_return value show up
// as a false result.
const Row kRows[] = {
    {"check_user_data_status_rpc", "{}", R"({"success":true})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::CheckUserDataStatusAsync(c, s);
       EXPECT_TRUE(a && a->success);
       EXPECT_FALSE(a && a->hasData) << "a status without members has no data";
       // The fallback -1 differs from the expected 0, so a null answer fails here instead of
       // passing as "no time given".
       EXPECT_EQ(a ? a->lastUpdateTime : -1, 0);
       co_return static_cast<bool>(a);
     }},
    {"fetch_user_data_rpc", "{}", R"({"success":true,"data":{"level":12,"bonus":1},"lastUpdateTime":1700000000123})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::FetchUserDataAsync(c, s);
       // The answer names no coin, so the record's coin must read as 0 while level is filled with
       // 12.
       EXPECT_TRUE(a && a->data && a->data->level == 12 && a->data->coin == 0);
       // 1700000000123 does not fit in 32 bits, so this also fails if the time is ever narrowed.
       EXPECT_EQ(a ? a->lastUpdateTime : 0, 1700000000123);
       co_return static_cast<bool>(a);
     }},
    {"update_user_data_rpc", "", R"({"success":false,"error":{"code":10,"message":"pending_purchases:t1,t2"},
       "pending_purchases":["t1","t2"],"serverDataNewer":true,"serverCoin":900})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // The row's request text is empty, which skips the comparison of what was sent; the
       // separate full push test below covers that. This row is about reading a refusal. The named
       // local also stays in the coroutine's frame until the call has finished.
       game::UserDTO data;
       data.coin = 5;
       auto a = co_await U::UpdateUserDataAsync(c, s, data, "Initial data push for new user");
       // A refused push is still an answer: the pointer is set, and HasError reports the code 10
       // and message inside it.
       EXPECT_TRUE(a && a->HasError());
       // The empty fallback differs from the two expected tokens, so a null answer fails the
       // comparison without being dereferenced.
       EXPECT_EQ(a ? a->pending_purchases : std::vector<std::string>{}, (std::vector<std::string>{"t1", "t2"}));
       EXPECT_TRUE(a && a->serverDataNewer && a->serverCoin == 900);
       co_return static_cast<bool>(a);
     }},
    {"update_user_data_delta_rpc",
     R"({"delta":{"changes":{"level":35,"isBanking":true}},"reason":"level up"})",
     R"({"success":true,"message":"ok","updateTime":77,"changedFieldsCount":2})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       game::UserData record;
       record.level = 35;
       record.isBanking = true;
       const std::vector<std::string> names = {"level", "isBanking"};
       // The delta holds just the members named in the list, with their values taken from the
       // record. With level 35 and isBanking true, "changes" must have those two members and none
       // of the record's others, or the comparison with the row's request fails.
       const game::UserDeltaDTO delta = game::UserDeltaDTO::FromChangedFields(&record, names);
       auto a = co_await U::UpdateUserDataDeltaAsync(c, s, delta, "level up");
       EXPECT_TRUE(a && a->updateTime == 77 && a->changedFieldsCount == 2);
       co_return static_cast<bool>(a);
     }},
    {"acknowledge_purchases_rpc", R"({"transaction_ids":[]})", R"({"success":true,"acknowledgedCount":0})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // An absent list is sent as an empty array. The member "transaction_ids" must not be left
       // out or sent as null.
       auto a = co_await U::AcknowledgePurchasesAsync(c, s, std::nullopt);
       co_return static_cast<bool>(a);
     }},
    {"validate_purchase_rpc", R"({"transactionId":"token-9","productId":"coins_100","store":5})", R"({"success":true})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // The arguments go product first, then transaction, while the request text lists the
       // transaction first. Requests are compared as parsed JSON, so member order does not matter,
       // but swapping the two strings here would put "coins_100" under transactionId and fail.
       auto a = co_await U::ValidatePurchaseAsync(c, s, "coins_100", "token-9", 5);
       co_return a && a->success && !a->HasError();
     }},
    {"get_game_data_version_rpc", "{}", R"({"success":true,"data":{"version":"42"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetGameDataVersionAsync(c, s);
       // The version is text, so it is compared with "42" and not with a number.
       co_return a && a->data && a->data->version == "42";
     }},
    {"get_game_data_rpc", "{}", R"({"success":true,"data":{"ChatBot":{"is_active":true},"list":[1,2]}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetGameDataAsync(c, s);
       // The data is read as free-form JSON, not as a typed record, so nested objects and arrays
       // are reached by key and keep their own types.
       EXPECT_TRUE(a && a->data && (*a->data)["ChatBot"]["is_active"] == true && (*a->data)["list"].size() == 2);
       co_return static_cast<bool>(a);
     }},
    {"get_product_inventory_version_rpc", "{}", R"({"success":true,"data":{"version":"7"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetProductInventoryVersionAsync(c, s);
       co_return a && a->data && a->data->version == "7";
     }},
    {"get_product_inventory_rpc", "{}", R"({"success":true})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetProductInventoryAsync(c, s);
       // A successful answer without "data" must leave the optional empty. Callers can tell "no
       // inventory sent" from "an empty inventory sent".
       co_return a && !a->data.has_value();
     }},
    {"get_app_versions_rpc", "{}", R"({"success":true,"data":{"current_version":"1.080","min_version":"1.050"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetAppVersionsAsync(c, s);
       // Versions stay text from end to end. Read as a number, "1.080" would become 1.08 and no
       // longer match.
       co_return a && a->data && a->data->current_version == "1.080" && a->data->min_version == "1.050";
     }},
    {"create_tournament_rpc",
     R"({"sort_order":"desc","metadata":{"prizes":[],"level_range":{"start_level":10,"end_level":20},"chance_price":0,
        "refill_score_tiers":[],"loss_penalty_enabled":false,"game_scene_background":"","game_icon":"","banner":""},
        "refill_score_tiers":[{"min_score":0,"max_score":-1,"coin_cost":50}],"title":"Cup","description":"",
        "start_local_time":"","end_local_time":"","game_scene_background":"","game_icon":"","banner":""})",
     R"({"success":true,"tournament_id":"t-1","data":{"any":"thing"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Only a few members are set. The others still go out with their defaults: empty strings
       // for the texts, empty arrays for the metadata's prizes and tiers, 0 for chance_price. The
       // request text lists them all, so a changed default breaks this row.
       U::CreateTournamentRequest request;
       request.SortOrder = "desc";
       // The level range belongs to the nested metadata, and 10 and 20 become start_level and
       // end_level.
       request.Metadata.LevelRange = U::TournamentLevelRange{10, 20};
       // The values are min_score, max_score and coin_cost in that order. These tiers are the
       // request's own; the metadata has a list of the same name, which stays empty here.
       request.RefillScoreTiers = {{0, -1, 50}};
       request.Title = "Cup";
       auto a = co_await U::CreateTournamentAsync(c, s, request);
       co_return a && a->TournamentId == "t-1" && a->data && (*a->data)["any"] == "thing";
     }},
    {"get_last_tournament_rpc", "{}",
     R"({"success":true,"tournament":{"Id":"t-2","title":"Weekly","can_enter":true,"metadata":{
        "prizes":[{"rank":1,"title":"Gold","ticket_amount":3,"grants":{"coin":500}}],
        "refill_score_tiers":[{"min_score":100,"max_score":-1,"coin_cost":80}]}}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetLastTournamentAsync(c, s);
       // The checks run left to right and stop at the first false one, so no absent part is
       // dereferenced. The result is kept in a variable because the lines below index into the
       // prizes and must not run when it is false.
       bool ok = a && a->tournament && a->tournament->Id == "t-2" && a->tournament->CanEnter &&
                 a->tournament->Metadata && a->tournament->Metadata->Prizes.size() == 1;
       EXPECT_TRUE(ok);
       if (!ok) co_return false;
       // This refers into the answer, which the coroutine's local pointer keeps alive until the
       // return.
       const U::TournamentPrizeInfo& prize = a->tournament->Metadata->Prizes[0];
       // Grants are optional one by one: the answer gives 500 coins and nothing else, so Coin has
       // a value while the other two stay empty and do not become 0.
       EXPECT_TRUE(prize.Grants && prize.Grants->Coin == 500);
       EXPECT_FALSE(prize.Grants && prize.Grants->BombNumber.has_value()) << "a grant not given has no value";
       EXPECT_FALSE(prize.Grants && prize.Grants->RainBowBallNumber.has_value());
       const U::RefillScoreTier& tier = a->tournament->Metadata->RefillScoreTiers[0];
       // A max_score of -1 means no upper end, and min_score is inclusive. For the tier from 100
       // to -1, the scores 100 and 1000000 are covered and 99 is not.
       EXPECT_TRUE(tier.Covers(100) && tier.Covers(1000000) && !tier.Covers(99));
       co_return true;
     }},
    {"list_active_tournaments_rpc", R"({"category_start":1,"category_end":1,"limit":100,"cursor":""})",
     R"({"success":true,"tournaments":[{"id":"a"},{"id":"b"}],"cursor":"next"})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Called without paging arguments, so the request text pins the defaults: both categories
       // 1, limit 100 and an empty cursor.
       auto a = co_await U::ListActiveTournamentsAsync(c, s);
       // The returned cursor "next" must reach the caller. The ids here are spelled "id", while
       // the tournament in the row above uses "Id"; both fill the same member.
       co_return a && a->tournaments.size() == 2 && a->tournaments[1].Id == "b" && a->cursor == "next";
     }},
    {"select_tournament_level_rpc", R"({"tournament_id":"t-2"})", R"({"success":true,"level_id":57})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Named: GCC 12 destroys braced temporaries of a co_await twice.
       const U::SelectTournamentLevelRequest request{"t-2"};
       auto a = co_await U::SelectTournamentLevelAsync(c, s, request);
       // Reaching 57 proves that the level is read from the top of the answer, beside success.
       co_return a && a->level_id == 57;
     }},
    {"resolve_tournament_inprogress_rpc", R"({"tournament_id":"t-2"})",
     R"({"success":true,"can_play":true,"state":{"tournament_id":"t-2","chances_remaining":3}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Named: GCC 12 destroys braced temporaries of a co_await twice.
       const U::InitTournamentGameStateRequest request{"t-2"};
       auto a = co_await U::ResolveTournamentInProgressAsync(c, s, request);
       // The state is a nested optional record, so it is tested before its chances are read.
       co_return a && a->can_play && a->state && a->state->chances_remaining == 3;
     }},
    {"prepare_tournament_play_rpc", R"({"tournament_id":"t-2","level_id":57})",
     R"({"success":true,"can_play":true,"needs_refill":false})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Named: GCC 12 destroys braced temporaries of a co_await twice.
       const U::PrepareTournamentPlayRequest request{"t-2", 57};
       auto a = co_await U::PrepareTournamentPlayAsync(c, s, request);
       co_return a && a->can_play && !a->needs_refill;
     }},
    {"complete_tournament_play_rpc",
     R"({"tournament_id":"t-2","result":"win","move_limit":25,"moves_used":18,"hard":1,"level_id":57})",
     R"({"success":true,"score":1200,"subscore":7})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Named: GCC 12 destroys braced temporaries of a co_await twice.
       const U::CompleteTournamentPlayRequest request{"t-2", "win", 25, 18, 1, 57};
       // The request above is filled by position: tournament, result, move_limit 25, moves_used
       // 18, hard 1, level_id 57. The numbers differ from one another, so two swapped members
       // would show up in the comparison of the request.
       auto a = co_await U::CompleteTournamentPlayAsync(c, s, request);
       co_return a && a->score == 1200 && a->subscore == 7;
     }},
    {"refill_tournament_chances_rpc", R"({"tournament_id":"t-2"})",
     R"({"success":true,"deducted_cost":80,"state":{"chances_remaining":5}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Named: GCC 12 destroys braced temporaries of a co_await twice.
       const U::RefillTournamentChancesRequest request{"t-2"};
       auto a = co_await U::RefillTournamentChancesAsync(c, s, request);
       // The cost taken and the new chances come back together, so a caller can update both from
       // one answer.
       co_return a && a->deducted_cost == 80 && a->state && a->state->chances_remaining == 5;
     }},
    {"get_my_tournament_achievements_rpc", "{}",
     R"({"success":true,"results":[{"tournament_id":"t-1","rank":2,"score":900,"prize":{"rank":2},"seen":false}]})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetMyTournamentAchievementsAsync(c, s);
       // The size is checked before the element is read. The rank occurs twice, on the result and
       // inside its optional prize, and both must be 2.
       co_return a && a->results.size() == 1 && a->results[0].rank == 2 && a->results[0].prize &&
           a->results[0].prize->Rank == 2;
     }},
    {"mark_tournament_achievement_seen_rpc", R"({"tournament_id":""})", R"({"success":true})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // An absent id is sent as an empty string, not left out. The answer has no members of
       // interest, so NoArgs just checks that one came.
       co_return co_await NoArgs(U::MarkTournamentAchievementSeenAsync(c, s, std::nullopt));
     }},
    {"get_last_active_lucky_draw_rpc", "{}",
     R"({"success":true,"active":true,"leaderboard_id":"ld-1","start_time":1700000000,"end_time":1800000000,
        "prizes":[{"rank":1,"title":"Phone","image_url":"p.png"}],"special_products":[{"product_id":"c1","ticket_amount":2}]})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetLastActiveLuckyDrawAsync(c, s);
       // Absent and empty are different here: no "result" leaves the optional unset, while
       // "result":{} gives an empty dictionary, as a later test shows.
       EXPECT_TRUE(a && !a->Result.has_value()) << "no \"result\": absent";
       // The answer mixes spellings such as "leaderboard_id" and "end_time" with C++ members in
       // another style, so this also proves that the names are mapped.
       co_return a && a->LeaderboardId == "ld-1" && a->EndTime == 1800000000 && a->prizes.size() == 1 &&
           a->SpecialProducts.size() == 1 && a->SpecialProducts[0].TicketAmount == 2;
     }},
    {"refresh_chat_status_rpc", "{}", R"({"success":true,"data":{"credits":3,"mood":"happy"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::RefreshChatStatusAsync(c, s);
       // The chat data is free-form JSON too; the number of credits is read by key.
       co_return a && a->data && (*a->data)["credits"] == 3;
     }},
    {"send_chatbot_message_rpc", R"({"message":"salam"})",
     R"({"success":true,"data":{"reply_message":"dorood","reply_mode":"Happy"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::SendChatbotMessageAsync(c, s, "salam");
       // The reply is a typed record, unlike the free-form status in the row above.
       co_return a && a->data && a->data->reply_message == "dorood" && a->data->reply_mode == "Happy";
     }},
    {"migrate_chat_bot_rpc", R"({"user_id":"4711"})", R"({"success":false,"message":"not found"})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::MigrateChatBotAsync(c, s, "4711");
       // A refusal from the server is not a null answer: the record arrives with success false and
       // the server's message.
       co_return a && !a->success && a->message == "not found";
     }},
    {"purchase_asset_rpc", R"({"asset_id":"frame_3","asset_type":"frame"})",
     R"({"success":false,"message":"not enough coins"})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::PurchaseAssetAsync(c, s, "frame_3", "frame");
       // This failure has no "error" object, so HasError is false although success is false. A
       // caller that looks at HasError alone would take the purchase as done; it has to test
       // success as well.
       co_return a && !a->success && !a->HasError() && a->message == "not enough coins";
     }},
    {"update_account_metadata_rpc", R"({"cosmetics":{"frameId":"frame_3"}})", R"({"success":true})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // The wrapper takes the bare frame id and nests it as cosmetics.frameId in the request.
       auto a = co_await U::UpdateAccountMetadataAsync(c, s, "frame_3");
       co_return static_cast<bool>(a);
     }},
    {"verify_qemra_messenger_sso_rpc", R"({"userId":"88","otp":"1234"})",
     R"({"success":true,"recovered":true,"recoveredDisplayName":"Dara","recoveredLevel":140})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       // Despite the method's name, the first text is sent as userId, not as a phone number; the
       // second is the otp.
       auto a = co_await U::VerifyPhoneNumberAsync(c, s, "88", "1234");
       co_return a && a->recovered && a->recoveredDisplayName == "Dara" && a->recoveredLevel == 140;
     }},
    {"unlink_qemra_messenger_rpc", "{}", R"({"success":true,"message":"done"})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::UnlinkQemraMessengerAsync(c, s);
       co_return a && a->message == "done";
     }},
    {"get_dynamic_assets_rpc", "{}", R"({"success":true,"data":{"banner":"https://cdn/b.png"}})",
     [](const U::Client& c, const U::Session& s) -> ServerTask<bool> {
       auto a = co_await U::GetDynamicAssetsAsync(c, s);
       // at() throws for a missing key instead of adding one, so an absent banner fails the test.
       co_return a && a->data.at("banner") == "https://cdn/b.png";
     }},
};

// Holds one test server with a client and a session aimed at it. Calls do real network work, so a
// test starts a task and passes it to Finish, which runs frames until the answer is in.
class NakamaRPCCatalogueTest : public testing_support::EngineFixture {
 protected:
  NakamaRPCCatalogueTest() {
    // Called for its effect alone: the dispatcher exists, and one frame has been stepped, before
    // the client is made or a call starts.
    game::MainThreadDispatcher::Instance();
    Step();
    nakama::ClientOptions options;
    // The server picks its port, so the client must be given it here; no fixed port is assumed.
    options.port = server.Port();
    client = std::make_shared<nakama::Client>(options);
    // The token's exp is in seconds since 1970. 4000000000 lies in the year 2096, so the session
    // does not expire during a run.
    session = nakama::Session::Restore(testing_support::MakeSessionToken({{"uid", "u1"}, {"exp", 4000000000}}), "");
  }

  // Steps frames until the task is done. If the stepping ends before that, the short circuit
  // returns false and the missing result is not read, so a call that hangs fails the test.
  bool Finish(const ServerTask<bool>& task) {
    StepUntilWithIo([&] { return task.IsDone(); });
    return task.IsDone() && task.Result();
  }

  // Declared before the client and the session. Members are destroyed in reverse order, so the
  // server is still there while the client goes away.
  testing_support::FakeNakamaHttp server;
  std::shared_ptr<nakama::Client> client;
  std::shared_ptr<nakama::Session> session;
};

TEST_F(NakamaRPCCatalogueTest, EveryWrapperSendsItsRequestAndReadsItsAnswer) {
  for (const Row& row : kRows) {
    // The answer is JSON within JSON: dump() escapes the row's text into the string member
    // "payload", as the server's own envelope does.
    server.Answer(std::string("POST /v2/rpc/") + row.rpc, {200, json{{"id", row.rpc}, {"payload", row.answer}}.dump()});
  }
  // Counts the requests expected so far, since the server's record is not cleared between rows.
  std::size_t calls = 0;
  for (const Row& row : kRows) {
    // Adds the function id to any failure below, as all rows share these lines.
    SCOPED_TRACE(row.rpc);
    EXPECT_TRUE(Finish(row.call(client, session)));
    const auto seen = server.Seen();
    // Exactly one more request per row: a wrapper that sends twice or not at all stops the test
    // here, before back() could show an earlier row's request.
    ASSERT_EQ(seen.size(), ++calls);
    EXPECT_EQ(seen.back().path, std::string("/v2/rpc/") + row.rpc);
    // The body is a JSON string holding JSON, so it takes two parses: the first removes the quotes
    // and escapes, the second gives the object.
    const json sent = json::parse(json::parse(seen.back().body).get<std::string>());
    // An empty request text in the row skips this check. Otherwise parsed values are compared, so
    // spacing and member order are free, but an extra or missing member fails.
    if (*row.request) EXPECT_EQ(sent, json::parse(row.request));
  }
  // Checked once for the whole table: refusals from the server, such as the purchase without
  // enough coins, must not log an error either.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

// Covers the request that the table leaves unchecked, with a record whose values differ from the
// defaults.
TEST_F(NakamaRPCCatalogueTest, TheFullPushWritesTheWholeCopyNestedAndItsReasonAndTime) {
  server.Answer("POST /v2/rpc/update_user_data_rpc", {200, R"({"payload":"{\"success\":true,\"updateTime\":5}"})"});
  game::UserData record;
  record.coin = 321;
  record.castleName = "Kakh";
  auto task = U::UpdateUserDataAsync(client, session, game::UserDTO::FromUserData(record), "sync", 99);
  // Finish takes a task of bool, so this coroutine awaits the typed one and turns its answer into
  // a bool. The task is passed as a parameter and not captured, because a capture would die with
  // the temporary lambda while the coroutine still runs.
  Finish([](ServerTask<std::shared_ptr<U::UpdateUserDataResponse>> t) -> ServerTask<bool> { co_return (co_await t)->updateTime == 5; }(task));
  ASSERT_EQ(server.Seen().size(), 1u);
  const json sent = json::parse(json::parse(server.Seen()[0].body).get<std::string>());
  // The copy must arrive as a nested object. Had it been sent as a string of JSON, it would not
  // equal the parsed object.
  EXPECT_EQ(sent["data"], json::parse(game::UserDTO::FromUserData(record).ToJson()));
  // Pins the number of members. Adding a member to the record's JSON or dropping one changes this
  // count, which the comparison above would not notice because both of its sides change together.
  EXPECT_EQ(sent["data"].size(), 43u);
  EXPECT_EQ(sent["reason"], "sync");
  // The last argument, 99, is sent under the name lastSyncTime.
  EXPECT_EQ(sent["lastSyncTime"], 99);
}

// Reads the record directly, without a server. An empty object must give a dictionary with no
// entries, not an unset optional, and the entries of a filled one are keyed by user id.
TEST(NakamaRPCCatalogue, ALuckyDrawResultObjectReadsAsAnEmptyDictionary) {
  auto empty = game::JsonRecord::Read<U::GetLastActiveLuckyDrawResponse>(R"({"success":true,"result":{}})");
  ASSERT_TRUE(empty && empty->Result);
  EXPECT_TRUE(empty->Result->empty());
  // "success" is left out on purpose of reading just the result; a missing member does not make
  // the read fail.
  auto won = game::JsonRecord::Read<U::GetLastActiveLuckyDrawResponse>(
      R"({"result":{"u9":{"prize":{"rank":1,"title":"Phone"},"received":true}}})");
  ASSERT_TRUE(won && won->Result);
  EXPECT_TRUE(won->Result->at("u9").Received);
  EXPECT_EQ(won->Result->at("u9").Prize.Title, "Phone");
}

// Answers spell the tournament id in different ways, and all three spellings here must fill the
// one member Id.
TEST(NakamaRPCCatalogue, TournamentIdsFillFromEitherSpelling) {
  for (const char* text : {R"({"id":"x"})", R"({"Id":"x"})", R"({"ID":"x"})"}) {
    auto info = game::JsonRecord::Read<U::TournamentInfo>(text);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Id, "x") << text;
  }
}

}  // namespace
