// The booster table and the player's stock.
#include "core/record/BoosterStock.h"

#include <array>

#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"

namespace game {

namespace {

// A table holds the fixed data of the boosters, and two switches tie each kind to its own counter
// in the player record. Kind finds a row by position, so the rows must stay in the order of the
// DropType values; Owned and Add go by name and do not depend on it. Prices and unlock levels are
// taken from GeneralConfig by the same position, 0 for AreaBomb up to 5 for Glove. The short Add
// works on the shared UserDataManager, the long one on the manager it is given.
constexpr std::array<BoosterKind, 6> kKinds = {{
    {DropType::AreaBomb, "TNT", GeneralConfig::ItemBuyPrice[0], GeneralConfig::ItemUnlockLevel[0], "BuyInGameDlg_Bomb",
     "BuyInGameDlg_BombDetails"},
    {DropType::ColorBomb, "Crown", GeneralConfig::ItemBuyPrice[1], GeneralConfig::ItemUnlockLevel[1],
     "BuyInGameDlg_Crown", "BuyInGameDlg_CrownDetails"},
    {DropType::DoubleBee, "Bee", GeneralConfig::ItemBuyPrice[2], GeneralConfig::ItemUnlockLevel[2],
     "BuyInGameDlg_DoubleBees", "BuyInGameDlg_DoubleBeesDetails"},
    {DropType::Spoon, "Spoon", GeneralConfig::ItemBuyPrice[3], GeneralConfig::ItemUnlockLevel[3], "BuyInGameDlg_Spoon",
     "BuyInGameDlg_SpoonDetails"},
    {DropType::Hammer, "Hammer", GeneralConfig::ItemBuyPrice[4], GeneralConfig::ItemUnlockLevel[4],
     "BuyInGameDlg_MagicMallet", "BuyInGameDlg_MagicMalletDetails"},
    {DropType::Glove, "Glove", GeneralConfig::ItemBuyPrice[5], GeneralConfig::ItemUnlockLevel[5], "BuyInGameDlg_Glove",
     "BuyInGameDlg_GloveDetails"},
}};

}  // namespace

const BoosterKind* BoosterStock::Kind(DropType type) {
  // Value 1 becomes row 0 and value 6 row 5; 0 becomes -1 and 7 becomes 6, which the range check
  // turns into null.
  const auto index = static_cast<int32_t>(type) - 1;
  if (index < 0 || index >= static_cast<int32_t>(kKinds.size())) return nullptr;
  return &kKinds[static_cast<std::size_t>(index)];
}

int32_t BoosterStock::Owned(DropType type) {
  const UserData& record = UserDataManager::Instance().userData();
  switch (type) {
    case DropType::AreaBomb: return record.bombNumber;
    case DropType::ColorBomb: return record.rainBowBallNumber;
    case DropType::DoubleBee: return record.doubleBeesNumber;
    // The record's names differ from the kinds here: Spoon is counted in malletNumber and Hammer
    // in magicMalletNumber.
    case DropType::Spoon: return record.malletNumber;
    case DropType::Hammer: return record.magicMalletNumber;
    case DropType::Glove: return record.gloveNumber;
    // Named instead of a default case, so a compiler can warn about a kind without a case; a value
    // outside the enum also ends at 0.
    case DropType::None: break;
  }
  return 0;
}

void BoosterStock::Add(DropType type, int32_t count) { Add(UserDataManager::Instance(), type, count); }

void BoosterStock::Add(UserDataManager& records, DropType type, int32_t count) {
  // The pairs must match those in Owned, or a booster would be added to one counter and read from
  // another.
  switch (type) {
    case DropType::AreaBomb: records.AddBombNumber(count); break;
    case DropType::ColorBomb: records.AddRainBowBallNumber(count); break;
    case DropType::DoubleBee: records.AddDoubleBeesNumber(count); break;
    case DropType::Spoon: records.AddMalletNumber(count); break;
    case DropType::Hammer: records.AddMagicMalletNumber(count); break;
    case DropType::Glove: records.AddGloveNumber(count); break;
    case DropType::None: break;
  }
}

}  // namespace game
