// The online manager's single instance and its ban test.
#include "online/core/NakamaManager.h"

#include <array>
#include <cctype>

#include "engine/GameObject.h"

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

}  // namespace game
