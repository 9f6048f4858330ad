// The legacy version check against a loopback version service: the forced and the optional
// update dialogs, the optional one offered once per newest version, and every answer that opens
// nothing letting a waiting download go on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/BootSceneFixture.h"
#include "legacy/NetworkConfig.h"
#include "core/record/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/system/Settings.h"
#include "platform/net/NetTestSupport.h"
#include "startup/InitGame/InitGame.h"

namespace {

using namespace std::chrono_literals;
using game::DialogType;

// The service returns whatever `answer` holds when the request arrives, so a test can change it
// between checks. In these answers the first field is the newest version, compared with 1072, and
// the second is 0 for a forced update and 1 for an optional one.
class ConfirmVersionTest : public testing_support::BootSceneFixture {
 protected:
  ConfirmVersionTest() {
    engine::Application::SetVersion("1.0.7.2");  // 1072 once the dots are gone
    server.Routes().Get("/version", [this](const httplib::Request&, httplib::Response& response) {
      if (answer == "404") {
        response.status = 404;
      } else {
        response.set_content(answer, "text/plain");
      }
    });
    server.Start();
    engine::Settings::SetFlag(std::string(game::NetworkConfig::VersionSetting), server.Url("/version"));
  }
  ~ConfirmVersionTest() override {
    // The route handler reads `answer`, which is destroyed before `server`, so the server has to
    // stop here while both still exist.
    server.Stop();
    engine::Settings::Reset();
  }

  void BootToMenu() {
    Boot();
    ASSERT_TRUE(StepUntilMenu());
  }
  // Runs the check to its end: the gate opens or a dialog shows.
  void Check() {
    // The gate is closed first so that finding it open proves this check opened it. The dialog
    // count is taken as a baseline, since a dialog from an earlier check may still be open.
    boot().CanContinue = false;
    const int shown = OpenCount();
    boot().StartCoroutine(boot().ConfirmVersion());
    ASSERT_TRUE(StepUntil([&] {
      std::this_thread::sleep_for(1ms);
      return boot().CanContinue || OpenCount() > shown;
    }, 20000));
  }
  static int OpenCount(DialogType type = DialogType::None) {
    int count = 0;
    for (const auto& dialog : game::DialogManagerTemp::Instance()->OpenningDialog) {
      // None serves as the wildcard that counts dialogs of all types; empty entries in the list
      // are skipped.
      if (dialog && (type == DialogType::None || dialog->type == type)) ++count;
    }
    return count;
  }
  static int32_t Stored() { return game::UserDataManager::Instance().versionData.Version; }

  nettest::LoopbackServer server;
  std::string answer;
};

TEST_F(ConfirmVersionTest, ANewerForcedVersionOpensTheForcedUpdate) {
  answer = "1100#0#x#900";
  BootToMenu();
  Check();
  EXPECT_EQ(OpenCount(DialogType::ForceUpdateDlg), 1);
  EXPECT_TRUE(boot().isForceUpdate);
  EXPECT_TRUE(boot().isCanConnectVersionService);
  EXPECT_FALSE(boot().CanContinue);
}

TEST_F(ConfirmVersionTest, TheOptionalUpdateIsOfferedOncePerNewestVersion) {
  answer = "1100#1#x#900";
  BootToMenu();
  Check();
  EXPECT_EQ(OpenCount(DialogType::UpdateDlg), 1);
  EXPECT_FALSE(boot().isForceUpdate);
  EXPECT_FALSE(boot().CanContinue);
  EXPECT_EQ(Stored(), 1100);

  // The first check stored 1100, so the same answer now opens the gate. The count stays at 1
  // because the first dialog is still open and no second one joined it.
  Check();
  EXPECT_TRUE(boot().CanContinue);
  EXPECT_EQ(OpenCount(DialogType::UpdateDlg), 1);
  EXPECT_EQ(Stored(), 1100);
}

TEST_F(ConfirmVersionTest, AnswersThatOpenNothingOpenTheGate) {
  const struct {
    const char* answer;
    bool connected;
  } cases[] = {{"NoData", false}, {"", false}, {"1072#1#x#900", true}, {"garbage", true}, {"1100#1", true}};
  BootToMenu();
  for (const auto& c : cases) {
    answer = c.answer;
    // Cleared in each round, or a true left by an earlier case would hide a check that doesn't set
    // it.
    boot().isCanConnectVersionService = false;
    Check();
    EXPECT_TRUE(boot().CanContinue) << c.answer;
    EXPECT_EQ(boot().isCanConnectVersionService, c.connected) << c.answer;
    EXPECT_EQ(OpenCount(), 0) << c.answer;
  }
}

TEST_F(ConfirmVersionTest, ARequestErrorIsLoggedAndOpensTheGate) {
  answer = "404";
  BootToMenu();
  Check();
  EXPECT_TRUE(boot().CanContinue);
  EXPECT_TRUE(log.Contains("NetWork :    |      "));
  EXPECT_TRUE(log.Contains("    ConfirmVersion|    "));
  EXPECT_FALSE(boot().isCanConnectVersionService);
}

}  // namespace
