// The push-token record: its JSON form and a text form that never shows the token.
#include "online/core/DeviceInfoDTO.h"

#include <gtest/gtest.h>

TEST(DeviceInfoDTO, PrintsWhetherATokenIsThereButNeverTheToken) {
  EXPECT_EQ(game::DeviceInfoDTO{}.ToString(), "DeviceInfo(FCM=null)");
  EXPECT_EQ(game::DeviceInfoDTO{"secret-token"}.ToString(), "DeviceInfo(FCM=***)");
  EXPECT_EQ(game::DeviceInfoDTO{"t1"}.ToJson(), R"({"fcm_token":"t1"})");
}
