// The crash-report upload: its form, its endpoint setting, failures logged without retry, and a
// worker thread's exception reaching the endpoint.
#include "legacy/AppServiceAnswers.h"
#include "legacy/FacebookUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/log/DebugUtils.h"
#include "core/config/TestConfig.h"
#include "core/app/UpdateManager.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Settings.h"
#include "platform/net/NetTestSupport.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using namespace std::chrono_literals;
using game::FacebookUtilities;

// Sends crash reports to a local HTTP server and checks the received form fields, the number of
// uploads and the logged failures. Reports enter through SendBugInfo directly or through
// DebugUtils, and the server's handler stores each one and answers with the status the test chose.
// The handler runs on the server's threads while the test steps frames, so the shared data is
// locked or atomic. Tests wait for a condition with StepUntilReal, because an answer takes real
// time and not a fixed number of frames.
constexpr const char* kPath = "/log/upload_error_log_v2.php";

// Holds the fields as received text, so the checks see what was really sent, before any conversion
// to numbers.
struct Upload {
  std::string data;
  std::string platform;
  std::string version;
  std::string contentType;
};

class FacebookUtilitiesTest : public testing_support::EngineFixture {
 protected:
  FacebookUtilitiesTest() {
    // Crash reports reach the social component through the boot's answer to core.
    game::AppServiceAnswers::Register();
    // The route is added before the server starts, and the address is read only after the start,
    // when the server is listening.
    server.Routes().Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
      const std::string data = request.get_param_value("data");
      {
        // The lock ends with this block, before a "held" request starts waiting. Kept longer, it
        // would block Uploads() and the test could never reach the release.
        std::lock_guard<std::mutex> lock(mutex);
        uploads.push_back({data, request.get_param_value("platform"),
                           request.get_param_value("version"), request.get_header_value("Content-Type")});
      }
      if (data == "held") server.HoldUntilReleased();
      response.status = status;
      response.set_content("ok", "text/plain");
      // Counted after the upload is stored, so a test that sees the count can rely on the entry
      // being in the list.
      ++answered;
    });
    server.Start();
    engine::Settings::SetFlag(FacebookUtilities::kCrashReportUrlSetting, server.Url(kPath));
    engine::Application::SetVersion("1.072");
    boot = &engine::GameObject::Create("InitGame");
    boot->AddComponent<game::UpdateManager>();
    social = &boot->AddComponent<FacebookUtilities>();
  }

  ~FacebookUtilitiesTest() override {
    // Stopped first, because the handler uses this object's mutex and list and must not run while
    // they are being destroyed.
    server.Stop();
    game::DebugUtils::Reset();
    engine::Settings::Reset();
    engine::Application::Reset();
  }

  // Returns a copy made under the lock, so a test can inspect it while further requests arrive.
  std::vector<Upload> Uploads() {
    std::lock_guard<std::mutex> lock(mutex);
    return uploads;
  }

  // Runs frames (with a little real time for the network) until the condition holds.
  bool StepUntilReal(const std::function<bool()>& condition) {
    return StepUntil([&] {
      // Sleeping inside the condition gives the network threads time on each check; bare frames
      // could run out before an answer arrives.
      std::this_thread::sleep_for(1ms);
      return condition();
    }, 10000);
  }

  nettest::LoopbackServer server;
  std::mutex mutex;
  std::vector<Upload> uploads;
  std::atomic<int> status{200};
  std::atomic<int> answered{0};
  engine::GameObject* boot = nullptr;
  FacebookUtilities* social = nullptr;
};

TEST_F(FacebookUtilitiesTest, IsTheInstanceAndNeverLoggedIn) {
  EXPECT_EQ(FacebookUtilities::instance(), social);
  EXPECT_FALSE(FacebookUtilities::CheckFacebookLogin());
}

// The dots are dropped from the version, so "1.072" arrives as "1072".
TEST_F(FacebookUtilitiesTest, PostsTheReportWithPlatformAndDotlessVersion) {
  social->SendBugInfo("[Exception]:report text\nwith lines");
  ASSERT_TRUE(StepUntilReal([&] { return answered >= 1; }));
  const auto sent = Uploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].data, "[Exception]:report text\nwith lines");
  EXPECT_EQ(sent[0].platform, "Android");
  EXPECT_EQ(sent[0].version, "1072");
  // Only the beginning is compared, so a character set after the media type is allowed.
  EXPECT_EQ(sent[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
}

TEST_F(FacebookUtilitiesTest, VersionsAreSentAsIntegers) {
  struct Case {
    const char* version;
    const char* field;
  };
  // The dots go first and the rest is read as a number: "0.9" becomes "09" and then 9, and
  // "1.10.2" becomes 1102. "beta" and the empty version give 0, each with a log line, hence the 2
  // below.
  const Case cases[] = {{"0.9", "9"}, {"1.0.7", "107"}, {"1.10.2", "1102"}, {"beta", "0"}, {"", "0"}};
  int expected = 0;
  for (const Case& c : cases) {
    engine::Application::SetVersion(c.version);
    social->SendBugInfo(c.version);
    ++expected;
    // Each answer is awaited before the next report, because a new report replaces an upload that
    // is still waiting.
    ASSERT_TRUE(StepUntilReal([&] { return answered >= expected; })) << c.version;
    EXPECT_EQ(Uploads().back().version, c.field) << c.version;
  }
  EXPECT_EQ(log.CountContaining("is not a number"), 2u);
}

TEST_F(FacebookUtilitiesTest, AFailedUploadIsLoggedOnceAndNotRetried) {
  status = 500;
  social->SendBugInfo("report");
  ASSERT_TRUE(StepUntilReal([&] { return log.Contains("   commit bug"); }));
  // Further frames give a retry the chance to show up; without them the counts would be taken too
  // early.
  Step(120);
  EXPECT_EQ(Uploads().size(), 1u);
  EXPECT_EQ(log.CountContaining("   commit bug"), 1u);
}

TEST_F(FacebookUtilitiesTest, ANewReportReplacesTheUploadStillWaiting) {
  // Both uploads would fail, so reading the replaced one's answer would add a second log line.
  status = 500;
  social->SendBugInfo("held");
  // Waits until the server has the first report; sent sooner, the second could replace it before
  // it arrived and the count of 2 would fail.
  ASSERT_TRUE(StepUntilReal([&] { return Uploads().size() == 1; }));
  social->SendBugInfo("second");
  ASSERT_TRUE(StepUntilReal([&] { return log.Contains("   commit bug"); }));
  server.ReleaseWaiters();
  ASSERT_TRUE(StepUntilReal([&] { return answered >= 2; }));
  Step(120);
  EXPECT_EQ(Uploads().size(), 2u);
  EXPECT_EQ(log.CountContaining("   commit bug"), 1u) << "the replaced upload's answer is not read";
}

TEST_F(FacebookUtilitiesTest, UploadsGoOnlyToAWebAddressFromTheSetting) {
  // Covers an unset address, two other schemes and plain http to a remote host. Each must give one
  // log line, which makes the 4 below.
  const char* endpoints[] = {"", "file:///etc/passwd", "ftp://127.0.0.1/x", "http://example.com/log"};
  for (const char* endpoint : endpoints) {
    engine::Settings::SetFlag(FacebookUtilities::kCrashReportUrlSetting, endpoint);
    social->SendBugInfo("report");
  }
  Step(60);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(log.CountContaining("Crash report not sent"), 4u);
  // The message about a refused address must not repeat the address itself.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("passwd"), std::string::npos);
}

TEST_F(FacebookUtilitiesTest, TheShippedEndpointIsTheUploadPage) {
  engine::Settings::Reset();
  // The suite itself runs with the endpoint emptied; the shipped default is what is read here.
  const testing_support::ScopedEnv shipped(engine::Settings::EnvironmentName(FacebookUtilities::kCrashReportUrlSetting).c_str(), nullptr);
  const auto endpoint = engine::Settings::Get(FacebookUtilities::kCrashReportUrlSetting);
  ASSERT_TRUE(endpoint.has_value());
  // Only the path at the end is compared, so the host can change without touching this test.
  EXPECT_TRUE(endpoint->ends_with(kPath)) << *endpoint;
}

TEST_F(FacebookUtilitiesTest, AWorkerThreadsExceptionReachesTheEndpoint) {
  game::TestConfig::isCommitBugToServer = true;
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  game::DebugUtils::Init(*boot);
  // Joined before any frame runs, so the exception is already logged when the main thread begins
  // to process reports.
  std::thread([] { engine::Debug::LogException(std::runtime_error("worker failed")); }).join();
  ASSERT_TRUE(StepUntilReal([&] { return answered >= 1; }));
  const auto sent = Uploads();
  ASSERT_EQ(sent.size(), 1u);
  // The position 0 requires the report to start with the tag; the next check accepts its text
  // anywhere after it.
  EXPECT_EQ(sent[0].data.rfind("[Exception]:", 0), 0u);
  EXPECT_NE(sent[0].data.find(":std::runtime_error: worker failed\nstd::runtime_error\nError\n"),
            std::string::npos);
}

TEST_F(FacebookUtilitiesTest, WithoutTheComponentAReportIsLoggedAsNotSent) {
  // Removes only the component and keeps its object, which DebugUtils::Init still needs on the
  // next line.
  engine::Object::DestroyImmediate(social);
  game::DebugUtils::Init(*boot);
  game::DebugUtils::ProcessExceptionReport("crash", "trace", engine::LogType::Exception);
  EXPECT_TRUE(log.Contains("Crash report not sent: there is no FacebookUtilities"));
}

}  // namespace
