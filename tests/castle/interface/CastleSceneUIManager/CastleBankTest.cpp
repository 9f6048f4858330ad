// The piggy bank's collection on the castle arrival, on virtual time: the coins banked since the
// counter was last written fly as one coin, the rest of the arrival waits 2.02 s, and a
// collection crossing 7000 or 12000 asks for the bank dialog 0.1 s after its check.
#include <gtest/gtest.h>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/types/DialogType.h"
#include "core/text/LanguageConfig.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "progression/LifeManager.h"
#include "engine/loop/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "store/BankDlg.h"
#include "support/DialogScene.h"
#include "support/OnlineFakes.h"
#include "support/ScopedDataDir.h"
#include "support/ScopedTuning.h"
#include "support/TextTables.h"

namespace {

using game::DialogType;

// Builds a castle display beside a real bank dialog, with 12000 coins banked in the record, so a
// test has to choose just what the dialog last showed. A collection is the record's BankNum minus
// the dialog's CurrentBankNum, and the dialog's isInit marks that no check has run yet. Tests set
// those values, then call the check directly or go through ShowUI and step virtual time to watch
// the counter, the tip and the dialog follow.
class BankCollection : public testing_support::DialogScene {
 protected:
  BankCollection() {
    game::UserDataManager::Reset();
    game::UserData start;
    start.isBanking = true;
    start.BankNum = 12000;
    // An offer is running; no other offer is due.
    start.BankSaleShowNum = 1;
    start.BankSaleStartTM = game::LifeManager::LocalSeconds();
    tuning->BankSaleCDTime = 100000;
    tuning->ComboActiveLevel = 1000;
    tuning->SaleActiveLevel = 1000;
    game::UserDataManager::Instance().SetUserData(start);
    game::UserDataManager::Instance().InitDesEncrypt({});
    engine::GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
    // Removes any bank dialog the manager already holds, so the one created below comes from the
    // prefab registered in between. bank() dereferences that instance without a null check.
    manager().DestroyDialog(DialogType::BankDlg);
    game::BankDlg::RegisterPrefab();
    manager().CreateDialog(DialogType::BankDlg);
    display = &engine::GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
    const auto text = [](const char* name) { return &engine::GameObject::Create(name).AddComponent<engine::Text>(); };
    display->BankBtn = &engine::GameObject::Create("BankBtn").AddComponent<engine::Button>();
    display->BankNum = text("BankNum");
    display->BankTipText = text("BankTipText");
    display->BankTip = &engine::GameObject::Create("BankTip");
    display->EnterGamePos = &engine::GameObject::Create("EnterGamePos");
    display->BankPos = &engine::GameObject::Create("BankPos");
    display->BankPos->transform().SetPosition({3, 2, 0});
    Step();
  }
  ~BankCollection() override {
    // Pending saves must finish here, while dataDir still exists: members are destroyed after this
    // body has run.
    game::UserDataManager::Instance().WaitForSaves();
    game::UserDataManager::Reset();
  }
  static game::BankDlg& bank() { return *game::BankDlg::Instance(); }

  testing_support::ScopedTuning tuning;
  testing_support::ScopedTextTables tables{""};
  testing_support::ScopedDataDir dataDir;
  testing_support::OnlineWorld online;
  game::CastleSceneUIManager* display = nullptr;
};

// isInit starts true, so this check clears it and reports no collection, although 12000 coins are
// banked. The counter goes straight to its full text and no delay is set.
TEST_F(BankCollection, TheFirstCheckAfterStartUpOnlyWritesTheCounter) {
  ASSERT_TRUE(bank().isInit);
  EXPECT_FALSE(display->CheckBankCollectCoin());
  EXPECT_FALSE(bank().isInit);
  EXPECT_EQ(display->BankNum->text(), game::LanguageConfig::GetString("UI_Full"));
  EXPECT_FLOAT_EQ(display->BankCollectDelay, 0.0f);
}

TEST_F(BankCollection, ACollectionToTheFullBankFliesOneCoinThenAsksForTheBankDialog) {
  bank().isInit = false;
  bank().CurrentBankNum = 6800;
  const float t0 = engine::Time::time();
  display->ShowUI();
  EXPECT_NEAR(display->BankCollectDelay, 2.02f, 1e-5f);
  EXPECT_TRUE(display->isMoreThan7k);
  EXPECT_EQ(display->BankNum->text(), "6800");
  // The dialog's number moves to the new total at once, while the counter text keeps 6800 until
  // the coin lands.
  EXPECT_EQ(bank().CurrentBankNum, 12000);
  // The coin leaves after 1.3 s and lands 0.25 s later.
  StepUntil([&] { return engine::Time::time() >= t0 + 1.3f; });
  EXPECT_EQ(display->BankNum->text(), "6800");
  // The tip shows the amount collected: 12000 - 6800 = 5200. Landing is due at 1.3 + 0.25 = 1.55
  // s, inside the 1.7 s bound below.
  StepUntil([&] { return display->BankTipText->text() == "5200"; }, 120);
  EXPECT_LT(engine::Time::time() - t0, 1.7f);
  EXPECT_EQ(display->BankNum->text(), game::LanguageConfig::GetString("UI_Full"));
  EXPECT_FALSE(dialog(DialogType::BankDlg).isOpenning);
  // The rest of the arrival at 2.02 s, the bank dialog 0.1 s after it.
  StepUntil([&] { return dialog(DialogType::BankDlg).isOpenning; }, 300);
  EXPECT_NEAR(engine::Time::time() - t0, 2.12f, 0.05f);
}

// The bank stands at the 12000 mark, but 12000 - 12000 leaves nothing to collect: a mark has to be
// crossed, not merely reached earlier.
TEST_F(BankCollection, NothingNewBankedFliesNothing) {
  bank().isInit = false;
  bank().CurrentBankNum = 12000;
  EXPECT_FALSE(display->CheckBankCollectCoin());
  EXPECT_FALSE(display->CheckShowBank());
  EXPECT_FLOAT_EQ(display->BankCollectDelay, 0.0f);
}

// 6000 - 5000 = 1000 coins still count as a collection, so the check returns true, but the total
// stays under 7000 and no dialog is asked for.
TEST_F(BankCollection, ACollectionBelowTheMarksAsksForNoDialog) {
  game::UserDataManager::Instance().userData().BankNum = 6000;
  bank().isInit = false;
  bank().CurrentBankNum = 5000;
  EXPECT_TRUE(display->CheckBankCollectCoin());
  EXPECT_FALSE(display->isMoreThan7k);
  EXPECT_FALSE(display->CheckShowBank());
}

}  // namespace
