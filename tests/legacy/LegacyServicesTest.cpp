// The legacy services nothing in the game starts: the address rule of every legacy request, the
// friends' levels and their ranking, the whole-record restore from the legacy save service and
// its guard against partial answers, the logout, and the ad facade over the ad network stand-in.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analytics/Recorder.h"
#include "core/app/GlobalVariables.h"
#include "core/app/UpdateManager.h"
#include "core/events/MessageDispatcherType.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "legacy/FacebookUtilities.h"
#include "legacy/NetworkConfig.h"
#include "legacy/StrovikAdManager.h"
#include "platform/net/NetTestSupport.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using namespace std::chrono_literals;
using game::FacebookUtilities;
using game::MessageDispatcherType;
using game::NetworkConfig;
using game::UserData;
using game::UserDataManager;

TEST(NetworkConfig, LegacyRequestsGoToHttpsOrToHttpOnThisMachineOnly) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://legacy.example.com/analytics/x.php", true},
      {"http://127.0.0.1:8087/log/upload_error_log_v2.php", true},
      {"http://localhost/x", true},
      {"http://[::1]:9000/x", true},
      {"http://example.com/x", false},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@example.com/x", false},
      {"http://localhost:80@example.com/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"", false},
  };
  // The address is printed on failure, since all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(NetworkConfig::IsUploadAddress(c.url), c.allowed) << c.url;
}

TEST(NetworkConfig, ServiceAddressesAreTheBaseSettingAndTheFixedPath) {
  // The base ends in a slash here, while the fixture below sets bases without adding one. The
  // expected addresses have a single slash before the fixed path, so the join must not double it.
  engine::Settings::SetFlag(std::string(NetworkConfig::SaveServiceSetting), "https://save.example.com/");
  EXPECT_EQ(NetworkConfig::GetDataAddress(), "https://save.example.com/gildmere/get_data.php?id=");
  EXPECT_EQ(NetworkConfig::SaveAllDataAddress(), "https://save.example.com/gildmere/save_data.php");
  EXPECT_EQ(NetworkConfig::GetRankList(), "") << "a service without its setting has no address";
  // Settings are shared by the whole process, so an address left here would reach the tests that
  // follow.
  engine::Settings::Reset();
}

// Runs the legacy services against an HTTP server on this machine. The route handlers run on the
// server's threads while the test steps frames on its own, so what they record is guarded by the
// mutex and the count of answers is atomic. A test sets the answer, starts a request, steps until
// the count or a flag changes, then lets a few more frames pass before it checks the result.
class LegacyServicesTest : public testing_support::EngineFixture {
 protected:
  LegacyServicesTest() {
    server.Routes().Get("/gildmere/get_data.php", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex);
        // The target keeps the query as it was sent, still percent-encoded. A parameter read from
        // the request would already be decoded and could not show whether the id was encoded.
        requested.push_back(request.target);
      }
      response.set_content(answer, "text/plain");
      // Raised after the request is recorded, so a test that sees the new count also finds the
      // entry. The response itself leaves after the handler returns, which is why tests settle
      // before they look at its effect.
      ++answered;
    });
    server.Routes().Get("/gildmere/get_level_rank.php", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(answer, "text/plain");
      ++answered;
    });
    server.Routes().Post("/gildmere/save_data.php", [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex);
        // Both form fields go into one string with a bar between them, so an empty id shows as a
        // leading bar.
        saved.push_back(request.get_param_value("id") + "|" + request.get_param_value("data"));
      }
      response.set_content("saved", "text/plain");
      ++answered;
    });
    server.Start();
    engine::Settings::SetFlag(std::string(NetworkConfig::SaveServiceSetting), server.Url(""));
    UserDataManager::Reset();
    // A static flag that outlives the test. It is cleared before and after, so a restore in one
    // test can't make the next one look successful.
    NetworkConfig::isSuccessfulGetDataFromService = false;
    engine::GameObject& boot = engine::GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    social = &boot.AddComponent<FacebookUtilities>();
    // The recorder is shared too. Clearing it last drops whatever the setup reported, and the
    // event tests then see just their own events.
    analytics::Recorder::Main().Clear();
  }
  ~LegacyServicesTest() override {
    // The server has to stop first. Its handlers use the mutex, the lists and the counter, which
    // are declared after the server and so are destroyed before it.
    server.Stop();
    UserDataManager::Reset();
    engine::Settings::Reset();
    NetworkConfig::isSuccessfulGetDataFromService = false;
  }

  // Frames run as fast as they can, while the answer needs real time on another thread. The 1 ms
  // sleep before each check ties the two together; without it the frames could run out before the
  // socket has answered.
  bool StepUntilReal(const std::function<bool()>& condition) {
    return StepUntil([&] {
      std::this_thread::sleep_for(1ms);
      return condition();
    }, 10000);
  }
  // Frames after an answer, so its routine has run on.
  void Settle() {
    // Gives the response at least 20 ms of real time to arrive, with a frame after each sleep for
    // the waiting routine to read it.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(1ms);
      Step();
    }
  }
  static std::vector<std::string> EventValues(const std::string& name) {
    std::vector<std::string> values;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) {
      // Takes the value of the first attribute in the container's order, whatever its key. An
      // event without attributes still counts, as an empty string.
      if (e.name == name) values.push_back(e.attributes.empty() ? "" : e.attributes.begin()->second);
    }
    return values;
  }

  testing_support::ScopedDataDir data;
  nettest::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> requested;
  std::vector<std::string> saved;
  // The body both GET routes send. The handlers read it without the lock, so set it before the
  // request starts and not while one is running.
  std::string answer = "NoData";
  std::atomic<int> answered{0};
  // Borrowed from the game object that holds the component; the fixture never deletes it.
  FacebookUtilities* social = nullptr;
};

TEST_F(LegacyServicesTest, FriendLevelsSetKnownFriendsAndTheRankingPutsTheHighestFirst) {
  social->friendsData = {{"a", {{"name", "Ana"}}}, {"b", {{"name", "Bo"}}}, {"c", {{"name", "Cy"}}}};
  social->selfID = "me";
  social->myData = FacebookUtilities::FriendRecord{{"name", "Me"}};
  // Entries are split at the dash, and id and level at the comma, so this reads as a 5, b 9, me 7
  // and stranger 3. The entry that matches selfID goes to myData, and an id that is not among the
  // friends is dropped.
  social->ProcessFriendsLevel("a,5-b,9-me,7-stranger,3");
  EXPECT_EQ(social->friendsData["a"]["level"], "5");
  EXPECT_EQ(social->friendsData["b"]["level"], "9");
  EXPECT_EQ((*social->myData)["level"], "7");
  // Asked with contains because the index operator used above would insert the missing key and so
  // make the friend it looks for.
  EXPECT_FALSE(social->friendsData.contains("stranger"));

  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::CompleteFriendSort});
  social->SortFriendData();
  std::vector<std::string> order;
  // The player's own record is ranked among the friends: 9, 7, 5 gives b, me, a.
  for (const auto& [id, record] : social->sortedFriendsData) order.push_back(id);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "me", "a"})) << "c has no level and is left out";
  EXPECT_EQ(bus.Count(MessageDispatcherType::CompleteFriendSort), 1);
}

TEST_F(LegacyServicesTest, FriendLevelsThatDoNotReadSendNoRankInfo) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::NoFriendRankInfo});
  // Without a comma there is no id and level pair to read.
  social->ProcessFriendsLevel("a5");
  EXPECT_EQ(bus.Count(MessageDispatcherType::NoFriendRankInfo), 1);
}

TEST_F(LegacyServicesTest, NoDataFromTheRankingServiceSendsNoRankInfo) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::NoFriendRankInfo,
                                                    MessageDispatcherType::CompleteFriendSort});
  // The route sends the default answer, NoData. It counts as having no ranking, so the sort must
  // not be announced either.
  social->GetFriendsLevelCallback(server.Url("/gildmere/get_level_rank.php?ids=a"));
  ASSERT_TRUE(StepUntilReal([&] { return bus.Count(MessageDispatcherType::NoFriendRankInfo) == 1; }));
  EXPECT_EQ(bus.Count(MessageDispatcherType::CompleteFriendSort), 0);
}

TEST_F(LegacyServicesTest, TheRestoreAsksForTheEncodedId) {
  social->RetrieveData("x y&z", false);
  ASSERT_TRUE(StepUntilReal([&] { return answered.load() == 1; }));
  Settle();
  std::lock_guard lock(mutex);
  ASSERT_EQ(requested.size(), 1u);
  // The space becomes %20 and the ampersand %26. Sent raw, the ampersand would end the id at "x y"
  // and begin another parameter.
  EXPECT_EQ(requested[0], "/gildmere/get_data.php?id=x%20y%26z");
}

TEST_F(LegacyServicesTest, AnAnswerThatIsNotAWholeRecordLeavesTheLocalRecord) {
  UserDataManager& records = UserDataManager::Instance();
  records.userData().level = 40;
  records.userData().coin = 900;
  records.userData().facebookId = "mine";
  // Taken after the three fields are set, because the edit below searches this text for level 40.
  const std::string whole = FacebookUtilities::RecordToJson(records.userData());
  const std::string partial = R"({"level": 2, "coin": 5, "scrollNum": 1})";
  const std::string wrongType = [&] {
    std::string text = whole;
    // The 10 characters replaced are the quoted key, the colon and 40. This relies on the JSON
    // being written without spaces: if the text were not found, replace would throw. The result
    // has all its fields, with one of the wrong type.
    text.replace(text.find("\"level\":40"), 10, "\"level\":\"forty\"");
    return text;
  }();
  for (const std::string& reply : {partial, wrongType, std::string("<html>busy</html>"), std::string("")}) {
    answer = reply;
    // The counter runs on across the four replies, so each round waits for one more than it
    // started with.
    const int before = answered.load();
    social->RetrieveData("someone", true);
    ASSERT_TRUE(StepUntilReal([&] { return answered.load() == before + 1; })) << reply;
    // Without these frames the checks below could pass simply because the reply had not been read
    // yet.
    Settle();
    EXPECT_EQ(records.userData().level, 40) << reply;
    EXPECT_EQ(records.userData().coin, 900) << reply;
    EXPECT_EQ(records.userData().facebookId, "mine") << reply;
    EXPECT_FALSE(NetworkConfig::isSuccessfulGetDataFromService) << reply;
  }
}

TEST_F(LegacyServicesTest, AWholeRecordEqualToTheLocalOneOnlyTakesItsSocialId) {
  UserDataManager& records = UserDataManager::Instance();
  records.userData().level = 40;
  UserData cloud = records.userData();
  cloud.facebookId = "cloud-id";
  // This value exists just to be missed. If the restore copied the cloud record over the local
  // one, the local exp would become 77.
  cloud.exp = 77;
  answer = FacebookUtilities::RecordToJson(cloud);
  social->RetrieveData("cloud-id", true);
  // Waits for the flag and not for the server's count, since the flag is raised once the record
  // has been accepted on the game's side.
  ASSERT_TRUE(StepUntilReal([&] { return NetworkConfig::isSuccessfulGetDataFromService; }));
  EXPECT_EQ(records.userData().facebookId, "cloud-id");
  EXPECT_NE(records.userData().exp, 77) << "the rest of the local record stays";
}

TEST_F(LegacyServicesTest, TheWholeRecordSaveSendsTheRecordAndRunsItsCallbackOnce) {
  UserData record;
  record.level = 33;
  record.facebookId = "me";
  int called = 0;
  // Set once and followed by two saves. The single call expected below means the callback is
  // dropped after it has run, so a caller that wants it again has to set it again.
  social->saveDataCallback = [&called] { ++called; };
  social->SaveAllData(record);
  ASSERT_TRUE(StepUntilReal([&] { return answered.load() == 1; }));
  Settle();
  social->SaveAllData(record);
  ASSERT_TRUE(StepUntilReal([&] { return answered.load() == 2; }));
  Settle();
  EXPECT_EQ(called, 1);
  std::lock_guard lock(mutex);
  ASSERT_EQ(saved.size(), 2u);
  ASSERT_TRUE(saved[0].starts_with("|")) << "the id field is sent empty";
  // Cuts off the leading bar and reads the rest with the same strict reader the restore depends
  // on, so this also proves that a saved record comes back whole.
  const std::optional<UserData> back = FacebookUtilities::WholeRecordFromJson(saved[0].substr(1));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->level, 33);
  EXPECT_EQ(back->facebookId, "me");
}

TEST_F(LegacyServicesTest, TheRestoreGivesUpAfterThreeSeconds) {
  server.Routes().Get("/slow/gildmere/get_data.php", [this](const httplib::Request&, httplib::Response& response) {
    // Blocks this handler on the server's thread until the test releases it, so the answer can't
    // win against the time limit.
    server.HoldUntilReleased();
    response.set_content("NoData", "text/plain");
  });
  // The fixed path is added to this base, which makes /slow/gildmere/get_data.php, the route
  // above. The quick route stays as it is.
  engine::Settings::SetFlag(std::string(NetworkConfig::SaveServiceSetting), server.Url("/slow"));
  // Starts as true so that false afterwards proves the timeout cleared it.
  NetworkConfig::isSuccessfulGetDataFromService = true;
  social->RetrieveData("someone", false);
  // Virtual time: 3 s of frames pass at once while the answer is held.
  Step(static_cast<int>(FacebookUtilities::kRetrieveTimeOutSeconds * 60) + 5);
  EXPECT_FALSE(NetworkConfig::isSuccessfulGetDataFromService);
  // Lets the held answer go, so that it really does arrive late and the last check has something
  // to ignore.
  server.ReleaseWaiters();
  Settle();
  EXPECT_TRUE(UserDataManager::Instance().userData().facebookId.empty()) << "a late answer is not read";
}

TEST_F(LegacyServicesTest, LogoutForgetsEverySocialDatumOneFrameLater) {
  auto& bus = testing_support::BusRecorder::Create({MessageDispatcherType::FacebookStatusChanged});
  social->friendsData = {{"a", {{"level", "5"}}}};
  social->selfID = "me";
  social->AskLifeMessages = {{"a", "m1"}};
  NetworkConfig::isSuccessfulGetDataFromService = true;
  // The success flag falls within this call, while the friends, the id and the messages stay until
  // a later frame.
  social->LogOutFacebook();
  EXPECT_FALSE(NetworkConfig::isSuccessfulGetDataFromService);
  EXPECT_FALSE(social->friendsData.empty()) << "not before the next frame";
  Step(2);
  EXPECT_TRUE(social->friendsData.empty());
  EXPECT_TRUE(social->selfID.empty());
  EXPECT_TRUE(social->AskLifeMessages.empty());
  EXPECT_EQ(bus.Count(MessageDispatcherType::FacebookStatusChanged), 1);
}

TEST_F(LegacyServicesTest, ShowRewardVideoReportsTheAskShowsNothingAndSchedulesNoReminders) {
  // Set to true first so that the change to false is visible. While it is false the next pause
  // counts as one for an outside activity and schedules no reminders.
  game::GlobalVariables::ResumeFromDesktop = true;
  EXPECT_FALSE(game::StrovikAdManager::IsRewardVideoLoaded());
  // No video is loaded, yet the request is still reported and logged.
  game::StrovikAdManager::ShowRewardVideo();
  EXPECT_EQ(EventValues("ShowVideo"), (std::vector<std::string>{"ShowVideo"}));
  EXPECT_FALSE(game::GlobalVariables::ResumeFromDesktop);
  EXPECT_EQ(log.CountContaining("[Ads] reward video"), 1u);
}

TEST_F(LegacyServicesTest, EveryAdAskIsOneLogLine) {
  game::StrovikAdManager::ShowInterstitial("LevelEnd");
  game::StrovikAdManager::RequestBanner();
  game::StrovikAdManager::ShowBanner();
  EXPECT_EQ(log.CountContaining("[Ads] interstitial LevelEnd"), 1u);
  EXPECT_EQ(log.CountContaining("[Ads] banner request"), 1u);
  // The colon matters: "[Ads] banner" alone would also match the request line above and count 2.
  EXPECT_EQ(log.CountContaining("[Ads] banner:"), 1u);
  EXPECT_FALSE(game::StrovikAdManager::IsShowInterstitial());
  EXPECT_FALSE(game::StrovikAdManager::IsShowBanner());
  // Unlike the reward video, these requests send no analytics event.
  EXPECT_TRUE(analytics::Recorder::Main().Events().empty());
}

TEST_F(LegacyServicesTest, AWatchedVideoReachesWhoeverListens) {
  int watched = 0;
  game::StrovikAdManager::videoWatched = [&watched] { ++watched; };
  game::StrovikAdManager::RewardVideoCloseCallback();
  // Clears the static callback, which holds a reference to the local counter, before that counter
  // goes away. The second close then has no listener and must do nothing.
  game::StrovikAdManager::videoWatched = nullptr;
  game::StrovikAdManager::RewardVideoCloseCallback();
  EXPECT_EQ(watched, 1);
}

}  // namespace
