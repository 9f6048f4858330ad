// The push-token record.
#include "online/core/DeviceInfoDTO.h"

#include "engine/system/Application.h"
#include "engine/system/PlayerPrefs.h"

namespace game {

DeviceInfoDTO DeviceInfoDTO::FromCurrentDevice() { return DeviceInfoDTO{GetFCMToken()}; }

std::string DeviceInfoDTO::GetFCMToken() {
  // The stored setting's name (not a text-table key).
  static const std::string storedToken = "fcm_token";
  return engine::PlayerPrefs::GetString(storedToken);
}

std::string DeviceInfoDTO::GetDeviceModel() { return engine::Application::deviceModel(); }

std::string DeviceInfoDTO::ToString() const {
  return std::string("DeviceInfo(FCM=") + (fcm_token.empty() ? "null" : "***") + ")";
}

std::string DeviceInfoDTO::ToJson() const { return JsonRecord::Write(*this); }

}  // namespace game
