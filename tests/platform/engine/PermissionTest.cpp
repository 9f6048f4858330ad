// The recorded runtime permissions: answers arrive in a later frame, a granted answer sticks,
// every request is recorded, and an engine reset forgets it all.
#include "engine/system/Permission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using engine::Permission;
using engine::PermissionAnswer;

// Requests permissions with answers set in advance and checks which callback fires, when it fires,
// and what is remembered afterwards. A request only records itself; the answer is delivered during
// the next Step, where the callbacks append a word and the permission's name to a shared list.
// Grants, answers, requests and the SDK level live in static state, which a runtime reset returns
// to its defaults.
class PermissionTest : public testing_support::EngineFixture {
 protected:
  // Which callback ran, by name.
  engine::PermissionCallbacks Recording() {
    engine::PermissionCallbacks callbacks;
    // The callbacks hold this and run in a later frame, so the fixture has to outlive the Step
    // that delivers them.
    callbacks.PermissionGranted = [this](const std::string& name) { heard.push_back("granted " + name); };
    callbacks.PermissionDenied = [this](const std::string& name) { heard.push_back("denied " + name); };
    callbacks.PermissionDeniedAndDontAskAgain = [this](const std::string& name) {
      heard.push_back("never " + name);
    };
    return callbacks;
  }
  std::vector<std::string> heard;
};

TEST_F(PermissionTest, EachAnswerReachesItsCallbackInTheNextFrame) {
  const std::string camera = "android.permission.CAMERA";
  // Granted has to come last: a grant sticks, so a denial after it would still find the permission
  // authorized and fail the check below.
  const std::pair<PermissionAnswer, std::string> cases[] = {
      {PermissionAnswer::Denied, "denied " + camera},
      {PermissionAnswer::DeniedAndDontAskAgain, "never " + camera},
      {PermissionAnswer::Granted, "granted " + camera},
  };
  for (const auto& [answer, expected] : cases) {
    heard.clear();
    Permission::SetAnswer(camera, answer);
    Permission::RequestUserPermission(camera, Recording());
    EXPECT_TRUE(heard.empty()) << "not inside the request";
    Step();
    EXPECT_EQ(heard, std::vector<std::string>{expected});
    EXPECT_EQ(Permission::HasUserAuthorizedPermission(camera), answer == PermissionAnswer::Granted);
  }
  // The list grows across the loop, and denied requests are kept as well.
  EXPECT_EQ(Permission::Requests().size(), 3u);
}

TEST_F(PermissionTest, ResetForgetsGrantsAnswersRequestsAndTheLevel) {
  // Changes every kind of state first, so that each check after the reset has something to
  // disprove.
  Permission::SetGranted(std::string(Permission::PostNotifications), true);
  Permission::SetAnswer(std::string(Permission::PostNotifications), PermissionAnswer::Denied);
  Permission::SetSdkLevel(30);
  // Empty callbacks are allowed. No Step follows, so the reset arrives before the frame that would
  // deliver the answer.
  Permission::RequestUserPermission(Permission::PostNotifications, {});
  engine::Runtime::Reset(engine::ClockSource::Virtual);
  EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::PostNotifications));
  EXPECT_TRUE(Permission::Requests().empty());
  EXPECT_EQ(Permission::SdkLevel(), Permission::kDefaultSdkLevel);
  Permission::RequestUserPermission(Permission::PostNotifications, Recording());
  Step();
  // With the Denied answer forgotten, the default answer is a grant; a leftover would be heard as
  // "denied".
  EXPECT_EQ(heard, std::vector<std::string>{"granted " + std::string(Permission::PostNotifications)});
}

}  // namespace
