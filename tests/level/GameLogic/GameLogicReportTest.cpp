// The legacy level report: the line of an attempt as the local service receives it, the flags by
// kind, the gates that send nothing, and the file of lines the service did not take.
#include "level/GameLogic/GameLogic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "legacy/NetworkConfig.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"
#include "engine/loop/WallClock.h"
#include "platform/net/NetTestSupport.h"
#include "support/EngineFixture.h"
#include "support/PieceBoard.h"
#include "support/ScopedDataDir.h"

namespace game {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kNowUnix = 1'800'000'000;

// The fixture pins the clock, version, region and player record so that a report line can be
// predicted field by field. The handler runs on the server's thread and shares `bodies` and
// `lines` with the test through `mutex`, while `answered` tells the test when a request has been
// stored.
class GameLogicReportTest : public testing_support::EngineFixture {
 protected:
  GameLogicReportTest() {
    GlobalVariables::Reset();
    // The clock must be fixed before StartedSecondsAgo runs below, because that reads it; with
    // both ends taken from the same frozen time, the elapsed field is exactly 75.
    engine::WallClock::SetOverride([] { return engine::WallClock::TicksFromUnixSeconds(kNowUnix); });
    engine::WallClock::SetTimeZoneOffset(std::chrono::minutes(0));
    engine::Application::SetVersion("1.0.12");
    engine::Application::SetRegionEnglishName("Iran");
    UserDataManager::Reset();
    UserData record;
    record.level = 12;
    record.coin = 500;
    record.scrollNum = 4;
    record.boosterPurchaseData = {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1};
    UserDataManager::Instance().SetUserData(record);
    StartedSecondsAgo(75);

    server.Routes().Post("/report", [this](const httplib::Request& request, httplib::Response& response) {
      {
        // The lock covers only the two vectors and is released before `answered` goes up.
        std::lock_guard lock(mutex);
        bodies.push_back(request.body);
        lines.push_back(request.get_param_value("data"));
      }
      // An empty `answer` stands for a failing server, so a test switches from a refusal to an
      // HTTP error by clearing the string.
      if (answer.empty()) {
        response.status = 500;
      } else {
        response.set_content(answer, "text/plain");
      }
      // Counted last, so a test that sees the new count also finds the line in `lines`. The
      // response itself leaves only after the handler returns.
      ++answered;
    });
    server.Start();
    engine::Settings::SetFlag(std::string(NetworkConfig::AnalyticsDataSetting), server.Url("/report"));

    b.logic->boosterUsageData = {1, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    b.logic->target = {3, 0, 1, 0};
    b.logic->stepCount = 4;
  }
  // The server stops first because `mutex`, `bodies` and `lines` are declared after it and so are
  // destroyed before it, while its handler still uses them. Pending saves are awaited before the
  // record and the data folder go.
  ~GameLogicReportTest() override {
    server.Stop();
    engine::Settings::Reset();
    UserDataManager::Instance().WaitForSaves();
    UserDataManager::Reset();
    GlobalVariables::Reset();
    engine::Application::Reset();
    engine::WallClock::SetOverride({});
    engine::WallClock::SetTimeZoneOffset(std::nullopt);
  }

  static void StartedSecondsAgo(int64_t seconds) {
    // The start time is kept in whole seconds, so ticks are divided down before the subtraction.
    GlobalVariables::LevelStartTime =
        engine::WallClock::LocalTicks() / engine::WallClock::kTicksPerSecond - seconds;
  }
  static std::string FailFile() {
    return engine::Application::persistentDataPath() + std::string(NetworkConfig::LevelDataFile);
  }
  // A missing file reads as an empty string, so comparing with "" holds both for no file and for
  // an empty one.
  static std::string ReadFailFile() {
    std::ifstream in(FailFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Returns a copy made under the lock, so the caller can go through it while the server thread
  // adds more.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex);
    return lines;
  }
  // Steps frames, with a little real time for the loopback server, until `posts` were answered
  // and the answers handled.
  void StepUntilAnswered(int posts) {
    // `posts` is the total since the fixture was built, not the number of new requests. A failed
    // assertion here leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(StepUntil([&] {
      std::this_thread::sleep_for(1ms);
      return answered.load() >= posts;
    }, 20000));
    // The count rises before the response is sent, so these extra frames give the client time to
    // receive and handle it.
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(1ms);
      Step();
    }
  }

  testing_support::ScopedDataDir data;
  testing_support::PieceBoard b{1, 1};
  nettest::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> bodies;
  std::vector<std::string> lines;
  std::atomic<int> answered{0};
  // Read by the server thread without the lock; change it only while no request is under way.
  std::string answer = "success";
};

TEST_F(GameLogicReportTest, TheLineOfAFixedRecordReachesTheServiceAsTheFormFieldData) {
  b.logic->StartAnalyticsIEnumerator(1);
  StepUntilAnswered(1);
  // After the tag come level 12, version digits 1012, 500 coins, 4 scrolls, 75 seconds and four
  // flags. Then the twelve used and twelve bought boosters are each run together as digits,
  // followed by the four targets and the step count 4.
  const std::string expected =
      "GildmereAnalyticsAndroid,12,1012,500,4,75,1,0,1,0,101002000000,000300000001,3,0,1,0,4";
  ASSERT_EQ(Lines(), std::vector<std::string>{expected});
  std::string encoded = expected;
  // The search resumes at the same position, which now holds "%2C" without a comma, so it moves on
  // and ends.
  for (std::size_t at = encoded.find(','); at != std::string::npos; at = encoded.find(',', at)) {
    encoded.replace(at, 1, "%2C");
  }
  // Lines() takes this same non-recursive mutex, so it must not be called from here to the end of
  // the test.
  std::lock_guard lock(mutex);
  EXPECT_EQ(bodies.front(), "data=" + encoded) << "one form-encoded field";
  // Both counters start again from zero once read, and the record notes the change.
  EXPECT_EQ(b.logic->boosterUsageData, std::vector<int32_t>(12, 0));
  EXPECT_EQ(UserDataManager::Instance().userData().boosterPurchaseData, (std::array<int32_t, 12>{}));
  EXPECT_TRUE(UserDataManager::Instance().GetChanges().contains("boosterPurchaseData"));
  EXPECT_EQ(ReadFailFile(), "") << "a line taken is not kept";
}

TEST_F(GameLogicReportTest, TheKindGivesTheRetryWinAndFailFlags) {
  const struct {
    int kind;
    bool boughtMoves;
    const char* flags;  // fields 7 to 10
  } cases[] = {
      {1, false, ",1,0,1,0,"},
      {1, true, ",1,0,0,1,"},  // a win after bought moves counts as a failure
      {2, false, ",1,0,0,1,"},
      {3, false, ",1,1,0,0,"},
  };
  int posts = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    GlobalVariables::UseAddStep = c.boughtMoves;
    b.logic->StartAnalyticsIEnumerator(c.kind);
    StepUntilAnswered(++posts);
    // Starting the pattern at the elapsed time 75 ties the flags to their place in the line.
    EXPECT_NE(Lines().back().find(std::string(",75") + c.flags), std::string::npos) << Lines().back();
  }
}

TEST_F(GameLogicReportTest, ALineTheServiceRefusesOrAFailedPostIsAppendedToTheFile) {
  // The status is still a success here; only the body differs from "success", and that alone makes
  // the line count as refused.
  answer = "busy";
  b.logic->StartAnalyticsIEnumerator(2);
  StepUntilAnswered(1);
  const std::string first = Lines().at(0);
  EXPECT_EQ(ReadFailFile(), first);
  answer.clear();  // the server answers 500
  b.logic->StartAnalyticsIEnumerator(2);
  StepUntilAnswered(2);
  EXPECT_EQ(ReadFailFile(), first + "|" + Lines().at(1));
  EXPECT_TRUE(log.Contains("    Analytics|    "));
}

TEST_F(GameLogicReportTest, AnUnreachableServiceKeepsTheLine) {
  server.Stop();
  b.logic->StartAnalyticsIEnumerator(2);
  // No handler can run now, so the wait watches the file instead of `answered`.
  ASSERT_TRUE(StepUntil([] {
    std::this_thread::sleep_for(1ms);
    return !ReadFailFile().empty();
  }, 20000));
  EXPECT_TRUE(ReadFailFile().starts_with("GildmereAnalyticsAndroid,12,1012,"));
}

TEST_F(GameLogicReportTest, BalanceGatesAndTheRegionSendNothingAndKeepTheCounters) {
  // Each row breaks one condition and leaves the others within bounds, so every gate is tested
  // alone.
  const struct {
    int coins, scrolls;
    const char* region;
  } cases[] = {
      {5'000'001, 4, "Iran"},
      {-1, 4, "Iran"},
      {500, 1001, "Iran"},
      {500, 4, "China"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    UserDataManager::Instance().userData().coin = c.coins;
    UserDataManager::Instance().userData().scrollNum = c.scrolls;
    engine::Application::SetRegionEnglishName(c.region);
    b.logic->StartAnalyticsIEnumerator(2);
    Step(5);
    EXPECT_EQ(b.logic->boosterUsageData[0], 1) << "stopped before the counters were read";
    EXPECT_EQ(ReadFailFile(), "");
  }
  // The edge of the gate still reports.
  UserDataManager::Instance().userData().coin = 5'000'000;
  // Both limits are inclusive: 5,000,000 coins and 1000 scrolls still report, one more of either
  // does not.
  UserDataManager::Instance().userData().scrollNum = 1000;
  engine::Application::SetRegionEnglishName("Iran");
  b.logic->StartAnalyticsIEnumerator(2);
  StepUntilAnswered(1);
  // One line in total also shows that none of the four gated cases reached the server.
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(GameLogicReportTest, AnAttemptOverThirtyHoursSendsNothingButStillResetsAndSavesTheCounters) {
  // Thirty hours are 108,000 seconds, so this attempt is one second over.
  StartedSecondsAgo(108'001);
  b.logic->StartAnalyticsIEnumerator(1);
  Step(5);
  EXPECT_EQ(b.logic->boosterUsageData, std::vector<int32_t>(12, 0));
  EXPECT_EQ(UserDataManager::Instance().userData().boosterPurchaseData, (std::array<int32_t, 12>{}));
  UserDataManager::Instance().WaitForSaves();
  // Dropping the record in memory makes Load read the disk, so the zeros below come from the saved
  // file.
  UserDataManager::Reset();
  UserDataManager::Instance().Load();
  EXPECT_EQ(UserDataManager::Instance().userData().boosterPurchaseData, (std::array<int32_t, 12>{}))
      << "saved so";
  EXPECT_EQ(ReadFailFile(), "");
  EXPECT_EQ(answered.load(), 0);
}

TEST_F(GameLogicReportTest, TheFileOfUnsentLinesJoinsWithABarAndKeepsOnlyItsNewestLines) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"x", "x|new"}, {"", "new"}, {" ", "new"}};
  for (const auto& c : cases) {
    std::ofstream(FailFile(), std::ios::binary | std::ios::trunc) << c.before;
    GameLogic::SendAnalyticsDataFailSave("new");
    EXPECT_EQ(ReadFailFile(), c.after);
  }
  std::filesystem::remove(FailFile());
  GameLogic::SendAnalyticsDataFailSave("new");
  EXPECT_EQ(ReadFailFile(), "new") << "no file yet";

  const std::string old(1000, 'o');
  std::string full;
  while (full.size() < GameLogic::kFailSaveLimit) full += (full.empty() ? "" : "|") + old;
  // `full` alone already reaches the limit, so adding "|newest" forces out "first" and at least
  // one of the long lines.
  std::ofstream(FailFile(), std::ios::binary | std::ios::trunc) << "first|" << full;
  GameLogic::SendAnalyticsDataFailSave("newest");
  const std::string kept = ReadFailFile();
  EXPECT_LE(kept.size(), GameLogic::kFailSaveLimit);
  EXPECT_TRUE(kept.ends_with("|newest"));
  // A cut in the middle of a line would leave fewer than 1000 letters before the first bar.
  EXPECT_TRUE(kept.starts_with(old)) << "whole lines dropped from the front";
}

// Zeros are dropped only until the first other digit: "0.9.0" gives "90" and "1.0.3" keeps its
// middle zero as "103".
TEST(GameLogicVersionDigits, LeadingZeroAndEmptyPartsAreLeftOut) {
  const struct {
    const char* version;
    const char* digits;
  } cases[] = {
      {"1.0.12", "1012"}, {"1.0.3", "103"}, {"0.9.1", "91"}, {"0.9.0", "90"}, {"0.0.3", "3"}, {"2..1", "21"}, {"1.2", "12"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GameLogic::VersionDigits(c.version), c.digits) << c.version;
}

}  // namespace
}  // namespace game
