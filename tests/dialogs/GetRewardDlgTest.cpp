// The received-booster dialog sets the booster's stock to its unlock gift and names it.
#include <gtest/gtest.h>

#include "core/types/DropType.h"
#include "core/text/LocalizationText.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/GetRewardDlg.h"
#include "support/DialogScene.h"
#include "support/ScopedDataDir.h"

namespace {

using game::DialogType;
using game::DropType;

// Opens the received-booster dialog with a booster type and checks the stock in the user record
// and the text key on the dialog. The fixture resets the shared record and rebuilds the dialog
// from its own template before each test. Showing the dialog is what changes the stock; no button
// is pressed for it.
class GetReward : public testing_support::DialogScene {
 protected:
  GetReward() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().SetUserData(game::UserData{});
    game::UserDataManager::Instance().InitDesEncrypt({});
    manager().DestroyDialog(DialogType::GetRewardDlg);
    game::GetRewardDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::GetRewardDlg);
  }
  ~GetReward() override { game::UserDataManager::Reset(); }
  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  testing_support::ScopedDataDir dataDir;
};

TEST_F(GetReward, TheStockIsSetToTheGiftNotAddedTo) {
  // Holds the stock as a pointer to a member, so one loop can write and read a different field of
  // the record for each booster.
  struct Case {
    DropType type;
    int32_t game::UserData::*stock;
    const char* key;
  };
  // The names do not line up across the columns: ColorBomb goes with rainBowBallNumber and the
  // Crown text, Spoon with malletNumber, and Hammer with magicMalletNumber. A new row has to take
  // them from the dialog, not from the type's name.
  const Case cases[] = {
      {DropType::AreaBomb, &game::UserData::bombNumber, "GetRewardDlg_BombDetails"},
      {DropType::ColorBomb, &game::UserData::rainBowBallNumber, "GetRewardDlg_CrownDetails"},
      {DropType::DoubleBee, &game::UserData::doubleBeesNumber, "GetRewardDlg_DoubleBeesDetails"},
      {DropType::Spoon, &game::UserData::malletNumber, "GetRewardDlg_SpoonDetails"},
      {DropType::Hammer, &game::UserData::magicMalletNumber, "GetRewardDlg_MagicMalletDetails"},
      {DropType::Glove, &game::UserData::gloveNumber, "GetRewardDlg_GloveDetails"},
  };
  for (const Case& c : cases) {
    // Starting from 1 tells setting from adding: the gift of 3 must give 3, where adding would
    // give 4.
    record().*c.stock = 1;
    ShowSettled(DialogType::GetRewardDlg, c.type);
    EXPECT_EQ(record().*c.stock, 3) << c.key;
    EXPECT_EQ(game::GetRewardDlg::Instance()->info->KeyString, c.key);
    // Closed and settled before the next row, so each booster gets a fresh show.
    game::GetRewardDlg::Instance()->Close(true);
    SettleAnimations();
  }
}

// Covers two kinds of wrong argument: a value of the right type that is no booster, and a string
// that merely spells a booster's name. The stock check after both must still find 1.
TEST_F(GetReward, AnythingButABoosterChangesNoStock) {
  record().bombNumber = 1;
  ShowSettled(DialogType::GetRewardDlg, DropType::None);
  ShowSettled(DialogType::GetRewardDlg, std::string("AreaBomb"));
  EXPECT_EQ(record().bombNumber, 1);
  EXPECT_TRUE(log.Contains("GetRewardDlg: not a booster"));
}

}  // namespace
