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
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/WallClock.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaChatbotHandler.h"
#include "online/services/NakamaLuckyDrawHandler.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using game::NakamaLuckyDrawHandler;
using Response = NakamaLuckyDrawHandler::Response;

template <class T>
T Now(const std::shared_future<T>& task) {
  EXPECT_TRUE(game::AsyncTask::IsDone(task)) << "answered at once";
  return task.get();
}

class OnlineServicesTest : public testing_support::EngineFixture {
 protected:
  testing_support::ScopedDataDir data;
  engine::GameObject& go = engine::GameObject::Create("Online");
  game::NakamaManager& nakama = go.AddComponent<game::NakamaManager>();
};

TEST_F(OnlineServicesTest, TheAccountServiceAnswersNothingOffline) {
  auto& account = go.AddComponent<game::NakamaAccountHandler>();
  EXPECT_EQ(game::NakamaAccountHandler::Instance(), &account);
  account.cachedDisplayName = "Cached";
  EXPECT_EQ(Now(account.GetDisplayNameAsync()), std::nullopt);
  EXPECT_FALSE(Now(account.SetDisplayNameAsync("Roya")));
  EXPECT_EQ(account.cachedDisplayName, "Cached");

  nakama.isOnline = true;
  EXPECT_FALSE(Now(account.SetDisplayNameAsync(""))) << "an empty name is never sent";
}

TEST_F(OnlineServicesTest, TheCompanionsRefreshFailsOfflineWithItsReason) {
  game::NakamaChatbotHandler* chatbot = game::NakamaChatbotHandler::Instance();
  ASSERT_NE(chatbot, nullptr) << "made on first use";
  EXPECT_EQ(game::NakamaChatbotHandler::Instance(), chatbot);
  std::vector<std::string> failures;
  chatbot->OnChatStatusRefreshFailed.Add([&](const std::string& why) { failures.push_back(why); });

  EXPECT_FALSE(Now(chatbot->RefreshChatStatusAsync()));
  EXPECT_EQ(failures, std::vector<std::string>{"Offline"});
  EXPECT_TRUE(log.Contains("[NakamaChatbotHandler] Cannot refresh chat status - offline"));

  nakama.isOnline = true;
  EXPECT_FALSE(Now(chatbot->RefreshChatStatusAsync())) << "no server answers yet";
  EXPECT_EQ(failures.size(), 2u);
}

TEST_F(OnlineServicesTest, TheLinkCheckFailsWithoutAnOnlineManager) {
  engine::Object::DestroyImmediate(&nakama);
  const std::shared_future<bool> check = game::QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync();
  ASSERT_TRUE(game::AsyncTask::IsDone(check));
  EXPECT_THROW(check.get(), std::runtime_error);
}

TEST_F(OnlineServicesTest, WithoutAServerClientThereIsNoDraw) {
  nakama.isOnline = true;
  EXPECT_EQ(Now(NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(false)), nullptr);
}

TEST_F(OnlineServicesTest, TheCastleDayIsTodaysLocalDate) {
  engine::WallClock::SetTimeZoneOffset(std::chrono::minutes(210));
  engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromParts({2024, 3, 8, 21, 0, 0}); });
  NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday();
  engine::WallClock::SetOverride({});
  engine::WallClock::SetTimeZoneOffset(std::nullopt);
  EXPECT_EQ(engine::PlayerPrefs::GetString(NakamaLuckyDrawHandler::CastleShownDateKey), "2024:03:09");
}

struct DrawCase {
  const char* name;
  std::shared_ptr<Response> draw;
  bool noDraw;
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c) { return out << c.name; }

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

}  // namespace
