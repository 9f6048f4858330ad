// The account service.
#include "online/services/NakamaAccountHandler.h"

#include "core/log/DebugUtils.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"

namespace game {

namespace {

constexpr const char* kTag = "[NakamaAccountHandler] ";
// What an online request meets while there is no server client to ask.
constexpr const char* kNoClient = "no server client in this build";

bool IsOnline() {
  const NakamaManager* manager = NakamaManager::instance();
  return manager != nullptr && manager->isOnline;
}

}  // namespace

void NakamaAccountHandler::Awake() {
  ClaimInstance();
}

void NakamaAccountHandler::OnDestroy() {
  ReleaseInstance();
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetDisplayNameAsync() {
  if (!IsOnline()) {
    DebugUtils::LogWarning(DebugType::NetWork, std::string(kTag) + "Not Online");
    return AsyncTask::FromResult<std::optional<std::string>>(std::nullopt);
  }
  DebugUtils::LogError(DebugType::NetWork, std::string(kTag) + "Failed to get display name: " + kNoClient);
  return AsyncTask::FromResult<std::optional<std::string>>(std::nullopt);
}

std::shared_future<std::optional<ProfileData>> NakamaAccountHandler::LoadProfileAsync() {
  if (!IsOnline()) return AsyncTask::FromResult<std::optional<ProfileData>>(std::nullopt);
  DebugUtils::LogError(DebugType::NetWork, std::string(kTag) + "Failed to load profile: " + kNoClient);
  return AsyncTask::FromResult<std::optional<ProfileData>>(std::nullopt);
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetFrameAsync() {
  if (!IsOnline()) return AsyncTask::FromResult<std::optional<std::string>>(std::nullopt);
  DebugUtils::LogError(DebugType::NetWork, std::string(kTag) + "Failed to get frame: " + kNoClient);
  return AsyncTask::FromResult<std::optional<std::string>>(std::nullopt);
}

std::shared_future<bool> NakamaAccountHandler::SetDisplayNameAsync(const std::string& name) {
  if (name.empty() || !IsOnline()) return AsyncTask::FromResult(false);
  DebugUtils::LogError(DebugType::NetWork, std::string(kTag) + "Failed to set display name: " + kNoClient);
  return AsyncTask::FromResult(false);
}

}  // namespace game
