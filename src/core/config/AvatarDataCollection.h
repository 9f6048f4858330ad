// The profile avatars, looked up by id (the record's avatarId, profiles, chat messages).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/config/AvatarData.h"
#include "core/config/SpriteIdCollection.h"

namespace game {

// Holds the avatar list and puts avatar-named getters over the lookups of SpriteIdCollection. The
// class passes itself to that template, which lets the base reach the static members declared
// here.
class AvatarDataCollection : public SpriteIdCollection<AvatarDataCollection, AvatarData> {
 public:
  static constexpr std::string_view ResourcePath = "Config/Avatars/AvatarDataCollection";
  static constexpr SpriteIdWords kWords{"AvatarDataCollection", "avatars", "avatar", "Avatar"};

  std::vector<AvatarData> avatars;
  // A pointer to the member, not to one object's list; avatars must be declared above it for the
  // name to be known.
  static constexpr auto kList = &AvatarDataCollection::avatars;

  const AvatarData* GetAvatarById(std::string_view id) const { return ById(id); }
  std::optional<engine::SpriteRef> GetAvatarSpriteById(std::string_view id) const { return SpriteById(id); }
  bool HasAvatar(std::string_view id) const { return HasId(id); }
};

}  // namespace game
