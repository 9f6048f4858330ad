// The push-token record.
#include "online/core/DeviceInfoDTO.h"

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace game {

DeviceInfoDTO DeviceInfoDTO::FromCurrentDevice() { return DeviceInfoDTO{GetFCMToken()}; }

std::string DeviceInfoDTO::GetFCMToken() { return engine::PlayerPrefs::GetString("fcm_token", ""); }

std::string DeviceInfoDTO::GetDeviceModel() { return engine::Application::deviceModel(); }

std::string DeviceInfoDTO::ToString() const {
  return std::string("DeviceInfo(FCM=") + (fcm_token.empty() ? "null" : "***") + ")";
}

std::string DeviceInfoDTO::ToJson() const { return JsonRecord::Write(*this); }

}  // namespace game
