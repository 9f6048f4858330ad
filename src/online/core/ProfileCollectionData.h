// The avatars and frames the player owns, as the server stores them in "inventory"/
// "profile_collection".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "online/core/JsonRecord.h"

namespace game {

struct ProfileCollectionData {
  // Id -> owned; absent when the server sent null.
  std::optional<std::map<std::string, bool>> avatars = std::map<std::string, bool>{};
  std::optional<std::map<std::string, bool>> frames = std::map<std::string, bool>{};

  bool HasAvatar(const std::string& avatarId) const { return Owns(avatars, avatarId); }
  bool HasFrame(const std::string& frameId) const { return Owns(frames, frameId); }

  static constexpr auto JsonFields() {
    return std::make_tuple(JsonField("avatars", &ProfileCollectionData::avatars),
                           JsonField("frames", &ProfileCollectionData::frames));
  }

 private:
  static bool Owns(const std::optional<std::map<std::string, bool>>& owned, const std::string& id) {
    if (!owned) return false;
    const auto it = owned->find(id);
    return it != owned->end() && it->second;
  }
};

}  // namespace game
