// The online services as far as the dialogs use them: offline answers of the account service
// and the companion's client, the link check without an online manager, and the lucky draw's
// no-draw test and castle day.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/QemraPhoneVerifyDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/system/PlayerPrefs.h"
#include "engine/loop/WallClock.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaChatbotHandler.h"
#include "online/services/NakamaLuckyDrawHandler.h"
#include "online/services/NakamaTournamentHandler.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using game::NakamaLuckyDrawHandler;
using Response = NakamaLuckyDrawHandler::Response;

// Unwraps a future that must already be finished. The expectation is not fatal, so a pending
// future is reported and get() then still waits for it; get() also rethrows an exception kept in
// the future.
template <class T>
T Now(const std::shared_future<T>& task) {
  EXPECT_TRUE(game::AsyncTask::IsDone(task)) << "answered at once";
  return task.get();
}

// The data folder is declared first, so it is in place before the object and the manager are
// created. The tests that want offline answers leave isOnline as it starts, and those that need
// the other state set it themselves.
class OnlineServicesTest : public testing_support::EngineFixture {
 protected:
  testing_support::ScopedDataDir data;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& nakama = go.AddComponent<game::NakamaManager>();
};

TEST_F(OnlineServicesTest, TheAccountServiceAnswersNothingOffline) {
  auto& account = go.AddComponent<game::NakamaAccountHandler>();
  EXPECT_EQ(game::NakamaAccountHandler::Instance(), &account);
  // A known value in the cache shows that the failed rename leaves it as it was.
  account.cachedDisplayName = "Cached";
  EXPECT_EQ(Now(account.GetDisplayNameAsync()), std::nullopt);
  EXPECT_FALSE(Now(account.SetDisplayNameAsync("Roya")));
  EXPECT_EQ(account.cachedDisplayName, "Cached");

  // Going online first takes away the offline reason for refusing, so the empty name meets the
  // service in its other state.
  nakama.isOnline = true;
  EXPECT_FALSE(Now(account.SetDisplayNameAsync(""))) << "an empty name is never sent";
}

TEST_F(OnlineServicesTest, TheCompanionsRefreshFailsOfflineWithItsReason) {
  game::NakamaChatbotHandler* chatbot = game::NakamaChatbotHandler::Instance();
  ASSERT_NE(chatbot, nullptr) << "made on first use";
  EXPECT_EQ(game::NakamaChatbotHandler::Instance(), chatbot);
  std::vector<std::string> failures;
  // Subscribed before the refresh because the refresh finishes inside the call; a listener added
  // afterwards would miss the reason.
  chatbot->OnChatStatusRefreshFailed.Add([&](const std::string& why) { failures.push_back(why); });

  EXPECT_FALSE(Now(chatbot->RefreshChatStatusAsync()));
  EXPECT_EQ(failures, std::vector<std::string>{"Offline"});
  EXPECT_TRUE(log.Contains("[NakamaChatbotHandler] Cannot refresh chat status - offline"));

  nakama.isOnline = true;
  EXPECT_FALSE(Now(chatbot->RefreshChatStatusAsync())) << "no server answers yet";
  // The count includes the offline failure above, so the second refresh must report exactly once
  // more. Its text is not checked.
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(OnlineServicesTest, TheLinkCheckFailsWithoutAnOnlineManager) {
  // The manager is gone at once, so the fixture's nakama reference must not be used again in this
  // test.
  engine::Object::DestroyImmediate(&nakama);
  const std::shared_future<bool> check = game::QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync();
  // Fatal, since get() on an unfinished check would block. The call itself stands outside
  // EXPECT_THROW: the error has to travel inside the future and not be thrown while asking.
  ASSERT_TRUE(game::AsyncTask::IsDone(check));
  EXPECT_THROW(check.get(), std::runtime_error);
}

TEST_F(OnlineServicesTest, WithoutAServerClientThereIsNoDraw) {
  nakama.isOnline = true;
  EXPECT_EQ(Now(NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(false)), nullptr);
}

TEST_F(OnlineServicesTest, TheCastleDayIsTodaysLocalDate) {
  // 210 minutes is 3:30 ahead, so 21:00 on 8 March becomes 00:30 on 9 March. A date taken without
  // the offset would be 2024:03:08 and fail the test.
  engine::WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
  engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromParts({2024, 3, 8, 21, 0, 0}); });
  NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday();
  // The clock settings are static and outlive the test, so both are put back for the tests that
  // follow. The stored date was already fixed by the call above.
  engine::WallClock::SetOverride({});
  engine::WallClock::SetTimeZoneOffset(std::nullopt);
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaLuckyDrawHandler::CastleShownDateKey), "2024:03:09");
}

struct DrawCase {
  // Becomes the last part of the test's name, so it must be unique within its table and made of
  // letters, digits or underscores.
  const char* name;
  std::shared_ptr<Response> draw;
  bool noDraw;
};

// Lets GoogleTest show the case's name in a failure instead of the struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const DrawCase& c) { return out << c.name; }

// Result is filled even for zero winners, so "no winners" means an empty map and not a missing
// one. With winners = 2 the keys are user0 and user1.
std::shared_ptr<Response> Draw(bool success, std::string leaderboard, bool finished, int winners,
                               std::optional<game::RPCError> error = std::nullopt) {
  auto draw = std::make_shared<Response>();
  draw->success = success;
  draw->LeaderboardId = std::move(leaderboard);
  draw->finished = finished;
  draw->Result.emplace();
  for (int i = 0; i < winners; ++i) (*draw->Result)["user" + std::to_string(i)] = {};
  draw->error = std::move(error);
  return draw;
}

class NoDrawPopUp : public testing::TestWithParam<DrawCase> {};

TEST_P(NoDrawPopUp, ShowsForEmptyAnswersAndFinishedDrawsWithoutWinners) {
  EXPECT_EQ(NakamaLuckyDrawHandler::ShouldShowNoActiveLuckyDrawPopup(GetParam().draw), GetParam().noDraw);
}

// An error counts when its code is not zero or its message is not empty: {5, ""} and {0, "late"}
// bring the pop-up, {0, ""} does not. An empty winners map matters once the draw is finished; the
// same draw still running shows nothing.
const DrawCase kDrawCases[] = {
    {"NoAnswer", nullptr, true},
    {"NotASuccess", Draw(false, "draw-1", false, 0), true},
    {"WithAnErrorCode", Draw(true, "draw-1", false, 0, game::RPCError{5, ""}), true},
    {"WithAnErrorMessage", Draw(true, "draw-1", false, 0, game::RPCError{0, "late"}), true},
    {"WithAnEmptyError", Draw(true, "draw-1", false, 0, game::RPCError{0, ""}), false},
    {"WithoutALeaderboard", Draw(true, "", false, 0), true},
    {"Running", Draw(true, "draw-1", false, 0), false},
    {"FinishedWithoutWinners", Draw(true, "draw-1", true, 0), true},
    {"FinishedWithWinners", Draw(true, "draw-1", true, 2), false},
};

INSTANTIATE_TEST_SUITE_P(NakamaLuckyDrawHandler, NoDrawPopUp, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

// The castle's lucky-draw question, now being 1000.
struct CastleDrawCase {
  const char* name;
  std::shared_ptr<Response> draw;
  bool running;
};

// Builds on Draw with success true, so a case about a failed answer has to call Draw directly.
std::shared_ptr<Response> Window(int64_t start, int64_t end, std::string leaderboard = "draw-1") {
  auto draw = Draw(true, std::move(leaderboard), false, 0);
  draw->StartTime = start;
  draw->EndTime = end;
  return draw;
}

std::ostream& operator<<(std::ostream& out, const CastleDrawCase& c) { return out << c.name; }

// No engine fixture is needed, because the check is static and takes the current time as an
// argument.
class CastleDraw : public testing::TestWithParam<CastleDrawCase> {};

TEST_P(CastleDraw, RunsOnlyInsideItsWindow) {
  EXPECT_EQ(NakamaLuckyDrawHandler::IsCastleDrawRunning(GetParam().draw, 1000), GetParam().running);
}

// The window includes its start and excludes its end: with now at 1000, 1000 to 1100 is running,
// 900 to 1000 is over and 1001 to 1100 has not begun.
const CastleDrawCase kCastleDrawCases[] = {
    {"NoAnswer", nullptr, false},
    {"Failed", Draw(false, "draw-1", false, 0), false},
    {"Empty", Window(900, 1100, ""), false},
    {"Inside", Window(900, 1100), true},
    {"AtItsStart", Window(1000, 1100), true},
    {"AtItsEnd", Window(900, 1000), false},
    {"NotYet", Window(1001, 1100), false},
};

INSTANTIATE_TEST_SUITE_P(NakamaLuckyDrawHandler, CastleDraw, testing::ValuesIn(kCastleDrawCases),
                         [](const testing::TestParamInfo<CastleDrawCase>& info) { return info.param.name; });

TEST_F(OnlineServicesTest, TheCastleDrawIsNotAskedForOfflineOrTwiceADay) {
  auto question = NakamaLuckyDrawHandler::ShouldShowCastleLuckyDrawAsync();
  ASSERT_TRUE(question.IsDone());
  EXPECT_FALSE(question.Result()) << "offline";
  nakama.isOnline = true;
  // The manager is online by now, so today's mark is what should hold the question back. The
  // offline question was put before this test had marked anything.
  NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday();
  question = NakamaLuckyDrawHandler::ShouldShowCastleLuckyDrawAsync();
  ASSERT_TRUE(question.IsDone());
  EXPECT_FALSE(question.Result()) << "already shown today";
}

// The last tournament at now = 1000.
struct TournamentCase {
  const char* name;
  // When false, Answer() returns null and the canEnter, start and end of the row go unused.
  bool answered;
  bool canEnter;
  int32_t start;
  int32_t end;
  // Handed to RouteFor but not to IsBannerDue, which is why the banner is due in both running
  // rows, with a record and without.
  bool hasRecord;
  bool bannerDue;
  game::TournamentButtonRoute route;
};

std::ostream& operator<<(std::ostream& out, const TournamentCase& c) { return out << c.name; }

class LastTournament : public testing::TestWithParam<TournamentCase> {
 protected:
  // Builds a new object on each call, so the banner check and the routing never work on a shared
  // one.
  std::shared_ptr<game::NakamaTournamentHandler::LastTournament> Answer() const {
    if (!GetParam().answered) return nullptr;
    auto last = std::make_shared<game::NakamaTournamentHandler::LastTournament>();
    last->success = true;
    last->tournament.emplace();
    last->tournament->Id = "weekly";
    last->tournament->CanEnter = GetParam().canEnter;
    last->tournament->StartActive = GetParam().start;
    last->tournament->EndActive = GetParam().end;
    return last;
  }
};

// The banner needs an open tournament with start <= 1000 < end. The route looks at time first: a
// start of 1001 is upcoming, and an end of 1000 already leads to the dialog even without a record.
// In between, the record decides between dialog and banner.
TEST_P(LastTournament, DecidesTheBannerAndTheButtonsRoute) {
  EXPECT_EQ(game::NakamaTournamentHandler::IsBannerDue(Answer(), 1000), GetParam().bannerDue);
  const game::TournamentButtonNavigationResult result =
      game::NakamaTournamentHandler::RouteFor(Answer(), 1000, GetParam().hasRecord);
  EXPECT_EQ(result.Route, GetParam().route);
  // The result carries a tournament on every route except NoTournament, so callers can tell from
  // the route whether there is one to read.
  EXPECT_EQ(result.Tournament.has_value(), GetParam().route != game::TournamentButtonRoute::NoTournament);
}

using Route = game::TournamentButtonRoute;
// The banner's own record question comes after IsBannerDue; CanEnter plays no part in the route.
const TournamentCase kTournamentCases[] = {
    {"NoAnswer", false, true, 900, 1100, false, false, Route::NoTournament},
    {"RunningWithoutRecord", true, true, 900, 1100, false, true, Route::OpenBannerInProgress},
    {"RunningWithRecord", true, true, 900, 1100, true, true, Route::OpenTournamentDlg},
    {"StartsNowWithoutRecord", true, true, 1000, 1100, false, true, Route::OpenBannerInProgress},
    {"ClosedWithoutRecord", true, false, 900, 1100, false, false, Route::OpenBannerInProgress},
    {"ClosedWithRecord", true, false, 900, 1100, true, false, Route::OpenTournamentDlg},
    {"Upcoming", true, true, 1001, 1300, false, false, Route::OpenBannerUpcoming},
    {"EndsNow", true, true, 800, 1000, false, false, Route::OpenTournamentDlg},
    {"Over", true, true, 800, 900, false, false, Route::OpenTournamentDlg},
};

INSTANTIATE_TEST_SUITE_P(NakamaTournamentHandler, LastTournament, testing::ValuesIn(kTournamentCases),
                         [](const testing::TestParamInfo<TournamentCase>& info) { return info.param.name; });

}  // namespace
