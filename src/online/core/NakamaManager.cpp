// The online manager's single instance, its ban test and the account link check.
#include "online/core/NakamaManager.h"

#include <array>
#include <cctype>

#include "core/DebugUtils.h"
#include "engine/GameObject.h"
#include "online/core/AsyncTask.h"

namespace game {

void NakamaManager::Awake() {
  if (instance_ && instance_.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(&gameObject());
}

bool NakamaManager::IsBanError(std::string_view errorMessage) {
  if (errorMessage.empty()) return false;
  std::string lower(errorMessage);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 5> kBanWords = {"ban", "banned", "forbidden", "user_banned",
                                                                "account_banned"};
  for (std::string_view word : kBanWords) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

std::shared_future<bool> NakamaManager::IsCustomIdLinkedAsync() {
  // The account read comes with the game server layer; until then there is no account to read.
  const char* reason = client && session ? "no server call layer in this build" : "no client or session";
  DebugUtils::LogError(DebugType::NetWork, std::string("Failed to check custom ID: ") + reason);
  return AsyncTask::FromResult(false);
}

}  // namespace game
