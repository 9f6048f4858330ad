// Award entries of the stage table.
#include "progression/RewardInfo.h"

#include <string>

#include "core/record/BoosterStock.h"
#include "core/types/DropType.h"
#include "core/config/MathTool.h"
#include "core/record/UserDataManager.h"
#include "engine/system/Debug.h"
#include "chapter/ChapterFormat.h"
#include "progression/RewardType.h"
#include "core/record/UnlimitedLifeUtility.h"

namespace game {

// Turns the award text of a stage into checked entries and applies them to the player's record.
// Pieces cuts the text at ';', Parse validates one piece, and Grant sends the result to
// unlimited-life time, the booster stock or the coins. No state is kept between calls.
std::optional<RewardInfo> RewardInfo::Parse(std::string_view entry) {
  // A blank slot in an award list is normal, so it yields nothing without an error line.
  if (entry.empty()) return std::nullopt;
  const std::vector<std::string> parts = ChapterFormat::Split(entry, ',');
  // Both numbers are read only when the split gives exactly two parts: "3,2" becomes type 3 with
  // amount 2, while "3" and "3,2,1" are rejected below.
  const std::optional<int32_t> type = parts.size() == 2 ? MathTool::ParseInt(parts[0]) : std::nullopt;
  const std::optional<int32_t> num = parts.size() == 2 ? MathTool::ParseInt(parts[1]) : std::nullopt;
  if (!type || !num) {
    engine::Debug::LogError("RewardInfo: unreadable award entry \"" + std::string(entry) + "\"");
    return std::nullopt;
  }
  if (*type < static_cast<int32_t>(RewardType::Life) || *type > static_cast<int32_t>(RewardType::Coin)) {
    engine::Debug::LogError("RewardInfo: award type " + std::to_string(*type) + " is not 0..7, entry skipped");
    return std::nullopt;
  }
  return RewardInfo{*type, *num};
}

std::vector<std::string> RewardInfo::Pieces(std::string_view awardString) {
  if (awardString.empty()) return {};
  return ChapterFormat::Split(awardString, ';');
}

void RewardInfo::Grant(UserDataManager& records, const RewardInfo& reward) {
  const int32_t n = reward.rewardNum;
  switch (static_cast<RewardType>(reward.rewardType)) {
    case RewardType::Life:
      // The amount is in minutes, so 30 becomes 1800 seconds; widening it first keeps a large
      // amount from overflowing 32 bits.
      UnlimitedLifeUtility::GrantSeconds(records, static_cast<int64_t>(n) * 60);
      break;
    // The booster kinds 1..6 are numbered as the boosters themselves.
    case RewardType::Bomb:
    case RewardType::RainBowBall:
    case RewardType::DoubleBees:
    case RewardType::Mallet:
    case RewardType::MagicMallet:
    case RewardType::Glove:
      // The cast ties the two enums together: renumbering either one would grant the wrong
      // booster.
      AddBooster(records, static_cast<DropType>(reward.rewardType), n);
      break;
    case RewardType::Coin: records.AddCoin(n); break;
  }
}

void RewardInfo::AddBooster(UserDataManager& records, DropType type, int32_t count) {
  BoosterStock::Add(records, type, count);
}

}  // namespace game
