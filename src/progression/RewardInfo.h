// One parsed award entry ("type,amount") and the award lists of the stage table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class UserDataManager;
enum class DropType : int32_t;

struct RewardInfo {
  int32_t rewardType = 0;
  int32_t rewardNum = 0;

  // "type,amount"; nullopt, logged, for an empty entry, unreadable numbers or a type outside 0..7.
  static std::optional<RewardInfo> Parse(std::string_view entry);
  // The ";" pieces of an award text, empty ones included (they still take a slot).
  static std::vector<std::string> Pieces(std::string_view awardString);
  // Grants the award through the record's setters; the caller saves. Minutes of unlimited
  // lives start a span of that length when none runs and lengthen a running one.
  static void Grant(UserDataManager& records, const RewardInfo& reward);
  // Adds to the owned count of a booster kind; a type outside AreaBomb..Glove changes nothing.
  static void AddBooster(UserDataManager& records, DropType type, int32_t count);
};

}  // namespace game
