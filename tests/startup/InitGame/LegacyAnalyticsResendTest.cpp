// The resend of unsent legacy analytics during loading: each file posted as the form field
// "data", emptied only on the answer "success"; a missing level file means the money-spend
// file is not looked at; request errors are logged and the file kept.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/BootSceneFixture.h"
#include "legacy/NetworkConfig.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"
#include "platform/net/NetTestSupport.h"

namespace {

using namespace std::chrono_literals;
using game::NetworkConfig;

// Boots the start scene against a loopback HTTP server and checks which rows are posted and what
// is left in the two local data files. The constructor registers one handler per path, starts the
// server and puts its addresses into the settings. A test then writes its files, sets the answers,
// boots and steps frames until the answer count, the posts or the log show progress. The handlers
// run on the server's threads, so the posts are shared under a mutex and the counters are atomic,
// while the plain answer strings have to be set before the boot.
class LegacyAnalyticsResendTest : public testing_support::BootSceneFixture {
 protected:
  LegacyAnalyticsResendTest() {
    for (const char* path : {"/level", "/money"}) {
      server.Routes().Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
        {
          // The lock ends with this inner block, before the handler may be held. Otherwise Posts()
          // would block on the mutex while a level answer is being withheld, and the test could
          // not go on to release it.
          std::lock_guard lock(mutex);
          posts.push_back(std::string(path) + "=" + request.get_param_value("data"));
        }
        if (holdLevel && std::string(path) == "/level") server.HoldUntilReleased();
        response.set_content(std::string(path) == "/level" ? levelAnswer : moneyAnswer, "text/plain");
        // Counted before the response leaves the server, so a reached count does not yet mean that
        // the game has handled the answer.
        ++answered;
      });
    }
    server.Start();
    engine::Settings::SetFlag(std::string(NetworkConfig::AnalyticsDataSetting), server.Url("/level"));
    engine::Settings::SetFlag(std::string(NetworkConfig::AnalyticsMoneySpendSetting), server.Url("/money"));
  }
  ~LegacyAnalyticsResendTest() override {
    // Members are destroyed in reverse order, so the posts and the mutex go before the server.
    // Stopping it here keeps a handler from using them after that.
    server.Stop();
    engine::Settings::Reset();
  }

  static std::string File(std::string_view name) { return engine::Application::persistentDataPath() + std::string(name); }
  // Opening the stream truncates the file, so a write replaces the old content. The temporary
  // stream is closed at the end of the statement, and a later read sees the whole text.
  static void Write(std::string_view name, const std::string& text) { std::ofstream(File(name), std::ios::binary) << text; }
  // A missing file reads as an empty string too, so a comparison with "" does not tell an emptied
  // file from a deleted one.
  static std::string Read(std::string_view name) {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> Posts() {
    std::lock_guard lock(mutex);
    return posts;
  }
  // Boots through loading, with a little real time for the network, until `answers` posts were
  // answered and their results handled.
  void BootUntilAnswered(int answers) {
    Boot();
    // With a sleep of 1 ms per frame, the limit of 20000 frames leaves the network at least 20
    // seconds.
    ASSERT_TRUE(StepUntil([&] {
      std::this_thread::sleep_for(1ms);
      return answered.load() >= answers;
    }, 20000));
    // The answer still has to travel back and be applied to the file, so another 200 frames run
    // before the caller looks at it.
    for (int i = 0; i < 200; ++i) {
      std::this_thread::sleep_for(1ms);
      Step();
    }
  }

  nettest::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> posts;
  std::atomic<int> answered{0};
  std::string levelAnswer = "success";
  std::atomic<bool> holdLevel{false};
  std::string moneyAnswer = "success";
};

TEST_F(LegacyAnalyticsResendTest, OnlyTheAnswerSuccessEmptiesAFile) {
  Write(NetworkConfig::LevelDataFile, "level rows");
  Write(NetworkConfig::MoneySpendFile, "money rows");
  moneyAnswer = "try later";
  BootUntilAnswered(2);
  EXPECT_EQ(Posts(), (std::vector<std::string>{"/level=level rows", "/money=money rows"}));
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "");
  EXPECT_EQ(Read(NetworkConfig::MoneySpendFile), "money rows");
}

TEST_F(LegacyAnalyticsResendTest, ARecordAddedWhileThePostWaitsStaysForTheNextStart) {
  Write(NetworkConfig::LevelDataFile, "rec|rec");
  holdLevel = true;
  Boot();
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(1ms);
    return !Posts().empty();
  }, 20000));
  // A level ends while the resend waits for its answer.
  Write(NetworkConfig::LevelDataFile, "rec|rec|late");
  // Released after the file has grown, so the success arrives for "rec|rec" while the file already
  // holds "rec|rec|late".
  server.ReleaseWaiters();
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(1ms);
    return answered.load() >= 1;
  }, 20000));
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(1ms);
    Step();
  }
  EXPECT_EQ(Posts().front(), "/level=rec|rec");
  // Just the posted part and the separator after it are cut off: "rec|rec|late" minus "rec|rec"
  // and "|" leaves "late".
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "late");
}

TEST_F(LegacyAnalyticsResendTest, AnAnswerOtherThanSuccessKeepsBothRecords) {
  Write(NetworkConfig::LevelDataFile, "rec|rec");
  levelAnswer = "fail";
  BootUntilAnswered(1);
  EXPECT_EQ(Posts(), (std::vector<std::string>{"/level=rec|rec"}));
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "rec|rec");
}

TEST_F(LegacyAnalyticsResendTest, AnHttpAddressOfAnotherHostIsRefusedWithOneLine) {
  engine::Settings::SetFlag(std::string(NetworkConfig::AnalyticsDataSetting), "http://example.com/level");
  Write(NetworkConfig::LevelDataFile, "rec");
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(log.CountContaining("only https addresses, or http on this machine"), 1u);
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "rec");
}

TEST_F(LegacyAnalyticsResendTest, NothingInTheLevelFileMeansTheMoneyFileIsNotSent) {
  for (const char* levelText : {"", " "}) {
    Write(NetworkConfig::LevelDataFile, levelText);
    Write(NetworkConfig::MoneySpendFile, "money rows");
    Restart();
    ASSERT_TRUE(StepUntilMenu());
    // Real time passes here so that a post sent by mistake could still reach the server and show
    // up in Posts().
    std::this_thread::sleep_for(50ms);
    Step(5);
    EXPECT_TRUE(Posts().empty()) << '"' << levelText << '"';
    EXPECT_EQ(Read(NetworkConfig::MoneySpendFile), "money rows");
  }
}

TEST_F(LegacyAnalyticsResendTest, ARequestErrorIsLoggedAndTheFileKept) {
  Write(NetworkConfig::LevelDataFile, "level rows");
  // The settings keep the address of the stopped server, so the request goes to a port that no
  // longer answers.
  server.Stop();
  Boot();
  ASSERT_TRUE(StepUntil([&] {
    std::this_thread::sleep_for(1ms);
    return log.Contains("    Analytics|    ");
  }, 20000));
  EXPECT_TRUE(log.Contains("NetWork :    |      "));
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "level rows");
}

TEST_F(LegacyAnalyticsResendTest, NoAddressSetKeepsTheFile) {
  engine::Settings::SetFlag(std::string(NetworkConfig::AnalyticsDataSetting), "");
  Write(NetworkConfig::LevelDataFile, "level rows");
  Boot();
  ASSERT_TRUE(StepUntilMenu());
  EXPECT_TRUE(Posts().empty());
  EXPECT_TRUE(log.Contains("no address is set"));
  for (const auto& line : log.Lines()) {
    if (line.message.find("no address is set") != std::string::npos) {
      EXPECT_NE(line.type, engine::LogType::Error) << "an empty address is a setting, not a fault";
    }
  }
  EXPECT_EQ(Read(NetworkConfig::LevelDataFile), "level rows");
}

}  // namespace
