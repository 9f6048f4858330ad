// The push-token record.
#include "online/core/DeviceInfoDTO.h"

#include "analytics/FireBaseMessaging.h"
#include "engine/system/Application.h"

namespace game {

// Builds the push-token record from what the messaging layer holds, to be written as JSON or
// printed with the token masked.
DeviceInfoDTO DeviceInfoDTO::FromCurrentDevice() { return DeviceInfoDTO{GetFCMToken()}; }

std::string DeviceInfoDTO::GetFCMToken() { return FireBaseMessaging::GetFCMToken(); }

std::string DeviceInfoDTO::GetDeviceModel() { return engine::Application::deviceModel(); }

std::string DeviceInfoDTO::ToString() const {
  // Shows only whether a token is present; ToJson carries it in full.
  return std::string("DeviceInfo(FCM=") + (fcm_token.empty() ? "null" : "***") + ")";
}

std::string DeviceInfoDTO::ToJson() const { return JsonRecord::Write(*this); }

}  // namespace game
