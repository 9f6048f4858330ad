// The device's push-messaging token as the server keeps it in "client_info"/"device_info".
#pragma once

#include <string>
#include <tuple>

#include "online/core/JsonRecord.h"

namespace game {

struct DeviceInfoDTO {
  std::string fcm_token;

  static DeviceInfoDTO FromCurrentDevice();
  // The push token the messaging layer knows (cached, else the stored setting "fcm_token"), or
  // the empty text.
  static std::string GetFCMToken();
  static std::string GetDeviceModel();
  std::string ToJson() const;
  // Never shows the token: "DeviceInfo(FCM=null)" or "DeviceInfo(FCM=***)".
  std::string ToString() const;

  static constexpr auto JsonFields() { return std::make_tuple(JsonField("fcm_token", &DeviceInfoDTO::fcm_token)); }
};

}  // namespace game
