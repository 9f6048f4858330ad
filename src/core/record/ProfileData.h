// The player's profile as the profile dialog shows it, and the events that tell others a new
// avatar or frame was picked.
#pragma once

#include <string>

#include "core/events/GameEvent.h"

namespace game {

struct ProfileData {
  std::string username;
  std::string displayName;
  std::string avatarId;
  std::string frameId;

  bool operator==(const ProfileData&) const = default;
};

// Raised by the profile dialog with the new id.
struct ProfileChanges {
  static inline GameEvent<const std::string&> AvatarChanged;
  static inline GameEvent<const std::string&> FrameChanged;
};

}  // namespace game
