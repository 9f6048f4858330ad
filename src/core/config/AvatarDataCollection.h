// The profile avatars, looked up by id (the record's avatarId, profiles, chat messages).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/AvatarData.h"

namespace game {

class AvatarDataCollection {
 public:
  static constexpr std::string_view ResourcePath = "Config/Avatars/AvatarDataCollection";

  std::vector<AvatarData> avatars;

  // The asset at the path; null when it is missing, null with an error line when it is not an
  // avatar list.
  static std::shared_ptr<AvatarDataCollection> Load(std::string_view path = ResourcePath);

  // Ids compare exactly; of equal ids the first counts. Empty ids and misses warn.
  const AvatarData* GetAvatarById(std::string_view id) const;
  std::optional<engine::SpriteRef> GetAvatarSpriteById(std::string_view id) const;
  // No warning.
  bool HasAvatar(std::string_view id) const;
};

}  // namespace game
