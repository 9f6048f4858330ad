// The push-token record: its JSON form and a text form that never shows the token.
#include "online/core/DeviceInfoDTO.h"

#include <gtest/gtest.h>

// Checks how a device's push token is printed, written as JSON and read from the stored
// preferences, with the printed form telling only whether a token exists.
TEST(DeviceInfoDTO, PrintsWhetherATokenIsThereButNeverTheToken) {
  EXPECT_EQ(game::DeviceInfoDTO{}.ToString(), "DeviceInfo(FCM=null)");
  EXPECT_EQ(game::DeviceInfoDTO{"secret-token"}.ToString(), "DeviceInfo(FCM=***)");
  EXPECT_EQ(game::DeviceInfoDTO{"t1"}.ToJson(), R"({"fcm_token":"t1"})");
}

#include "engine/system/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

class DeviceInfoDTOFromDevice : public testing_support::EngineFixture {};

TEST_F(DeviceInfoDTOFromDevice, TakesTheStoredTokenOrNothing) {
  // Removed first so that an earlier value cannot hide the case of a missing key, which yields an
  // empty string.
  engine::PlayerPrefs::DeleteKey("fcm_token");
  EXPECT_EQ(game::DeviceInfoDTO::FromCurrentDevice().fcm_token, "");
  engine::PlayerPrefs::SetString("fcm_token", "push-7");
  EXPECT_EQ(game::DeviceInfoDTO::FromCurrentDevice().fcm_token, "push-7");
  // Leaves no token behind for later tests.
  engine::PlayerPrefs::DeleteKey("fcm_token");
}

}  // namespace
