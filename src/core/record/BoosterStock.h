// The six boosters side by side: analytics name, pack price, texts, unlock level and the
// player's stock of each.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/types/DropType.h"

namespace game {

struct BoosterKind {
  DropType type = DropType::None;
  std::string_view itemName;  // analytics "item"
  int32_t price = 0;          // coins for a pack of three
  int32_t unlockLevel = 0;    // also the level on which the in-level ones are free once
  std::string_view titleKey;
  std::string_view descriptionKey;
};

class UserDataManager;

class BoosterStock {
 public:
  // Null for None and values outside the six kinds.
  static const BoosterKind* Kind(DropType type);
  // The player's count of that booster (0 for no kind).
  static int32_t Owned(DropType type);
  // Adds to the player's count through the record's setters; nothing for no kind.
  static void Add(DropType type, int32_t count);
  static void Add(UserDataManager& records, DropType type, int32_t count);
  // Area bomb, colour bomb and double bees are chosen before a level.
  static bool IsPreLevel(DropType type) { return type >= DropType::AreaBomb && type <= DropType::DoubleBee; }
};

}  // namespace game
