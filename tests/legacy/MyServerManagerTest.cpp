// The legacy name uploads: the form posted for a new castle or cat name, nothing for the
// localised default name, and a missing endpoint logged without a request.
#include "legacy/MyServerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "legacy/NetworkConfig.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "platform/net/NetTestSupport.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"
#include "support/TextTables.h"

namespace {

using namespace std::chrono_literals;
using game::MyServerManager;
using game::UserDataManager;

// Used both as the server's route and as the start of each recorded post, so a name sent to the
// wrong address shows up in the comparison.
constexpr const char* kCastlePath = "/analytics/gildmere_upload_castle_name.php";
constexpr const char* kCatPath = "/analytics/gildmere_upload_cat_name.php";

// Receives the name uploads on a server on this machine. Its handlers run on other threads and
// record each post under the mutex, and the tests read the list as a copy.
class MyServerManagerTest : public testing_support::EngineFixture {
 protected:
  MyServerManagerTest() {
    for (const char* path : {kCastlePath, kCatPath}) {
      // The path is captured by value. The loop variable is gone by the time a request comes, and
      // each route needs its own.
      server.Routes().Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
        {
          std::lock_guard<std::mutex> lock(mutex);
          posts.push_back(std::string(path) + " " + request.get_param_value("data"));
        }
        response.set_content("success", "text/plain");
        // Counted after the post is stored, so a test that has waited for the count finds the
        // entry in the list.
        ++answered;
      });
    }
    server.Start();
    // These settings hold a full address for each kind of name, unlike the save service, where a
    // fixed path is added to a base.
    engine::Settings::SetFlag(std::string(game::NetworkConfig::AnalyticsCastleNameSetting), server.Url(kCastlePath));
    engine::Settings::SetFlag(std::string(game::NetworkConfig::AnalyticsCatNameSetting), server.Url(kCatPath));
    UserDataManager::Reset();
    names = &engine::GameObject::Create("MyServerManager").AddComponent<MyServerManager>();
  }
  ~MyServerManagerTest() override {
    // Stops the handlers before the mutex and the list they use are destroyed; both are declared
    // after the server and so go first.
    server.Stop();
    UserDataManager::Reset();
    engine::Settings::Reset();
  }

  std::vector<std::string> Posts() {
    // The copy is made under the lock, so a test can sort or compare it while the server may still
    // be adding posts.
    std::lock_guard<std::mutex> lock(mutex);
    return posts;
  }
  bool StepUntilReal(const std::function<bool()>& condition) {
    return StepUntil([&] {
      // Gives the server's thread real time between frames, which otherwise pass much faster than
      // a request can be answered.
      std::this_thread::sleep_for(1ms);
      return condition();
    }, 5000);
  }

  testing_support::ScopedDataDir data;
  testing_support::ScopedTextTables texts{""};
  nettest::LoopbackServer server;
  std::mutex mutex;
  std::vector<std::string> posts;
  std::atomic<int> answered{0};
  MyServerManager* names = nullptr;
};

TEST_F(MyServerManagerTest, IsTheInstance) { EXPECT_EQ(MyServerManager::Instance(), names); }

TEST_F(MyServerManagerTest, PostsTheTaggedNameToItsOwnAddress) {
  UserDataManager::Instance().SetCastleName("دژ سپید");
  UserDataManager::Instance().SetCatName("Milo");
  names->SendCastleNameData();
  names->SendCatNameData();
  ASSERT_TRUE(StepUntilReal([&] { return answered >= 2; }));
  auto sent = Posts();
  // The two requests may be answered in either order. Sorting makes the list fixed, with castle
  // before cat because s comes before t.
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{std::string(kCastlePath) + " GildmereAnalyticsAndroid|دژ سپید",
                                            std::string(kCatPath) + " GildmereAnalyticsAndroid|Milo"}));
}

TEST_F(MyServerManagerTest, TheDefaultNameIsNotSent) {
  // The default is read from the language table and not written out, so the test holds for
  // whatever text the table gives.
  UserDataManager::Instance().SetCatName(game::LanguageConfig::GetString("RenameDlg_CatDefaultName"));
  UserDataManager::Instance().SetCastleName(game::LanguageConfig::GetString("RenameDlg_CastlesDefaultName"));
  names->SendCatNameData();
  names->SendCastleNameData();
  UserDataManager::Instance().SetCatName("Milo");
  // A real name goes last on the same route. Its arrival shows that the route works and gives a
  // wrongly sent default time to turn up as well.
  names->SendCatNameData();
  ASSERT_TRUE(StepUntilReal([&] { return answered >= 1; }));
  // More frames for a late second post, which would make the list longer than the one entry
  // expected.
  Step(30);
  EXPECT_EQ(Posts(), std::vector<std::string>{std::string(kCatPath) + " GildmereAnalyticsAndroid|Milo"});
}

TEST_F(MyServerManagerTest, WithoutAnEndpointNothingIsSent) {
  // Replaces just the cat address; the castle address from the fixture stays in place.
  engine::Settings::SetFlag(std::string(game::NetworkConfig::AnalyticsCatNameSetting), "");
  UserDataManager::Instance().SetCatName("Milo");
  names->SendCatNameData();
  Step(30);
  EXPECT_TRUE(Posts().empty());
  EXPECT_TRUE(log.Contains("Name upload not sent: no endpoint is set"));
}

TEST_F(MyServerManagerTest, AnHttpAddressOfAnotherHostIsRefusedWithOneLine) {
  // Plain http is accepted for this machine alone, so the request is refused before it is sent and
  // one line is logged.
  engine::Settings::SetFlag(std::string(game::NetworkConfig::AnalyticsCatNameSetting), "http://example.com/cat.php");
  UserDataManager::Instance().SetCatName("Milo");
  names->SendCatNameData();
  Step(30);
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(log.CountContaining("Name upload not sent: only https addresses, or http on this machine"), 1u);
}

}  // namespace
