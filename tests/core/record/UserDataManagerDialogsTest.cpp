// The record manager's two openers: the booster reward when a booster unlocks, and the piggy
// bank when its offer ends over a free castle.
#include <any>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "analytics/Recorder.h"

#include "core/types/DialogType.h"
#include "core/app/GlobalVariables.h"
#include "core/app/SceneTransManager.h"
#include "core/record/UserDataManagerFixture.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/Transform.h"
#include "story/PlotManager.h"

namespace {

using core_test::UserDataManagerTest;
using game::DialogType;
using game::DropType;
using game::UserData;
using game::UserDataManager;

// A dialog that keeps the arguments it was shown with.
class ProbeDialog : public game::BaseDialog {
 public:
  // The argument is stored before the base class runs, so the size of shownWith is the number of
  // times this dialog was shown.
  void Show(const std::any& obj) override {
    shownWith.push_back(obj);
    BaseDialog::Show(obj);
  }
  std::vector<std::any> shownWith;
};

engine::GameObject& BuildProbe(engine::Transform& parent) {
  engine::GameObject& root = engine::GameObject::Create("Probe", &parent);
  root.AddComponent<ProbeDialog>();
  return root;
}

// Probe() works for these types only, because the fixture registers and creates a ProbeDialog for
// each of them.
constexpr DialogType kProbed[] = {DialogType::GetRewardDlg, DialogType::BankDlg, DialogType::LostNetworkDlg,
                                  DialogType::NoticeDlg};

// Puts the managers that the openers depend on into the scene. The base constructor has already
// emptied the data folder, so Load() starts without a save file, and it comes last, once the
// dialogs and managers exist.
class WithDialogs : public UserDataManagerTest {
 protected:
  WithDialogs() {
    for (DialogType type : kProbed) {
      // The builder must be registered under the dialog's prefab path before CreateDialog is
      // called for that type below.
      engine::Prefabs::Register("Prefabs/Dialogs/" + game::DialogTypeName(type), BuildProbe);
    }
    engine::GameObject& managers = engine::GameObject::Create("Managers");
    dialogs = &managers.AddComponent<game::DialogManagerTemp>();
    for (DialogType type : kProbed) dialogs->CreateDialog(type);
    castle = &managers.AddComponent<game::CastleSceneUIManager>();
    plot = &managers.AddComponent<game::PlotManager>();
    scenes = &managers.AddComponent<game::SceneTransManager>();
    Manager().Load();
  }

  ProbeDialog& Probe(DialogType type) const { return dynamic_cast<ProbeDialog&>(*dialogs->GetDialog(type)); }

 public:
  // Public because the arrange functions of BankCase are plain lambdas outside the class and reach
  // these through a WithDialogs reference. Manager() is protected, so those lambdas call
  // UserDataManager::Instance() instead.
  game::DialogManagerTemp* dialogs = nullptr;
  game::CastleSceneUIManager* castle = nullptr;
  game::PlotManager* plot = nullptr;
  game::SceneTransManager* scenes = nullptr;
};

TEST_F(WithDialogs, UnlockingABoosterTheFirstTimeOpensTheReward) {
  EXPECT_TRUE(Manager().UnlockDrop(DropType::Hammer, true));
  EXPECT_TRUE(Manager().userData().UnlockHammar);
  // A fatal check, since the next line reads element 0. The any_cast there also proves that the
  // argument is exactly a DropType, as any other type would throw.
  ASSERT_EQ(Probe(DialogType::GetRewardDlg).shownWith.size(), 1u);
  EXPECT_EQ(std::any_cast<DropType>(Probe(DialogType::GetRewardDlg).shownWith[0]), DropType::Hammer);
  EXPECT_EQ(Manager().GetChanges(), std::set<std::string>{"UnlockHammar"});

  // The flag is already set, so a second unlock returns false and the reward is not shown again.
  EXPECT_FALSE(Manager().UnlockDrop(DropType::Hammer, true));
  EXPECT_EQ(Probe(DialogType::GetRewardDlg).shownWith.size(), 1u);
}

TEST_F(WithDialogs, ATypeOutsideTheBoostersOpensNothing) {
  const UserData before = Manager().userData();
  // None of these values matches a booster. Both values of the second argument are tried, and each
  // call must leave the record and its change list untouched, with only a log entry to show for
  // it.
  for (int type : {0, 7, -1, 100}) {
    EXPECT_FALSE(Manager().UnlockDrop(static_cast<DropType>(type), true)) << type;
    EXPECT_FALSE(Manager().UnlockDrop(static_cast<DropType>(type), false)) << type;
  }
  EXPECT_FALSE(dialogs->IsDialogShowing());
  EXPECT_TRUE(Probe(DialogType::GetRewardDlg).shownWith.empty());
  EXPECT_EQ(Manager().GetChangeCount(), 0);
  EXPECT_EQ(Manager().userData(), before);
  EXPECT_TRUE(log.Contains("UnlockDrop"));
}

TEST_F(WithDialogs, EveryBoosterHasItsOwnFlag) {
  const std::pair<DropType, bool UserData::*> flags[] = {
      {DropType::AreaBomb, &UserData::UnlockAreaBomb}, {DropType::ColorBomb, &UserData::UnlockColorBomb},
      {DropType::DoubleBee, &UserData::UnlockDoubleBee}, {DropType::Spoon, &UserData::UnlockSpoon},
      {DropType::Hammer, &UserData::UnlockHammar},       {DropType::Glove, &UserData::UnlockGlove}};
  for (const auto& [type, flag] : flags) {
    // Checking that the flag is still off before its own unlock catches an earlier booster in the
    // list that set the wrong flag.
    EXPECT_FALSE(Manager().userData().*flag);
    EXPECT_TRUE(Manager().UnlockDrop(type, true));
    EXPECT_TRUE(Manager().userData().*flag);
  }
  EXPECT_EQ(Manager().GetChanges(),
            (std::set<std::string>{"UnlockAreaBomb", "UnlockColorBomb", "UnlockDoubleBee", "UnlockSpoon",
                                   "UnlockHammar", "UnlockGlove"}));
}

// What might stand between the end of a bank offer and the piggy-bank opener.
struct BankCase {
  const char* name;
  // Runs after the coins and the running offer are set up, so it can undo one of the conditions
  // for opening.
  std::function<void(WithDialogs&)> arrange;
  bool opens;
};

// WithDialogs already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class BankOfferEnd : public WithDialogs, public testing::WithParamInterface<BankCase> {};

// Offline, the opener reports that the bank could not open (and shows nothing: the player did
// not ask); either way it ran.
TEST_P(BankOfferEnd, RunsThePiggyBankOpenerOnlyOverAFreeCastle) {
  Manager().SetBankNum(7000);
  Manager().SetIsBanking(true);
  GetParam().arrange(*this);
  // Both counts are taken after arrange and just before the offer ends, so whatever the setup
  // itself showed or recorded is not mistaken for the opener's work.
  const auto bankShows = Probe(DialogType::BankDlg).shownWith.size();
  const auto refusals = [] {
    std::size_t n = 0;
    for (const analytics::Event& e : analytics::Recorder::Main().Events()) n += e.name == "bank_open_failed" ? 1 : 0;
    return n;
  };
  const std::size_t refusedBefore = refusals();

  // The step under test: going from true to false is what ends the offer. The flag must end up
  // false in every case, whether or not the opener runs.
  Manager().SetIsBanking(false);

  EXPECT_FALSE(Manager().userData().isBanking);
  // A shown bank dialog or a new bank_open_failed event each prove that the opener ran, so the
  // result does not depend on the network state.
  const bool ran = Probe(DialogType::BankDlg).shownWith.size() > bankShows || refusals() > refusedBefore;
  EXPECT_EQ(ran, GetParam().opens);
  EXPECT_FALSE(Probe(DialogType::LostNetworkDlg).shownWith.size() > 0) << "nothing pops up unasked";
}

// Free changes nothing and opens with 7000 coins; every other case spoils a single condition.
// FewCoins, at 6999, fixes the limit at exactly 7000. DialogOpen shows the notice rather than the
// bank, which keeps the bank's count clean. The two mask flags are global and are reset by the
// base fixture's destructor. After NoCastle the castle pointer must not be used.
INSTANTIATE_TEST_SUITE_P(
    Conditions, BankOfferEnd,
    testing::Values(BankCase{"Free", [](WithDialogs&) {}, true},
                    BankCase{"FewCoins", [](WithDialogs&) { UserDataManager::Instance().SetBankNum(6999); }, false},
                    BankCase{"DialogOpen",
                             [](WithDialogs& t) { t.dialogs->ShowDialog(DialogType::NoticeDlg, {}, DialogType::None); },
                             false},
                    BankCase{"StoryStep", [](WithDialogs& t) { t.plot->isStepFinished = false; }, false},
                    BankCase{"CastleMasked", [](WithDialogs&) { game::GlobalVariables::IsMaskCastleUI = true; }, false},
                    BankCase{"DialogsMasked", [](WithDialogs&) { game::GlobalVariables::IsMaskDialog = true; }, false},
                    BankCase{"Switching", [](WithDialogs& t) { t.scenes->isReadySwitch = true; }, false},
                    BankCase{"NoCastle", [](WithDialogs& t) { engine::Object::DestroyImmediate(t.castle); }, false}),
    [](const testing::TestParamInfo<BankCase>& info) { return std::string(info.param.name); });

TEST_F(WithDialogs, TheBankOfferEndingWhenItWasNotOnOpensNothing) {
  Manager().SetBankNum(9000);
  // 9000 coins would be enough, but the offer was not running, so there is no end to react to. The
  // setter still lists isBanking as changed.
  Manager().SetIsBanking(false);
  EXPECT_FALSE(dialogs->IsDialogShowing());
  EXPECT_EQ(Manager().GetChanges(), (std::set<std::string>{"BankNum", "isBanking"}));
}

}  // namespace
