// The tutorial table: which overlay a level and a progress show, what finishing one writes to
// the saved record, the booster tutorials and their hand-over to the start button's.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/types/GameMode.h"
#include "core/app/GlobalVariables.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "levelui/TutorialManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using game::GlobalVariables;
using game::TutorialManager;

// Drives one TutorialManager through combinations of level, progress and game mode, then checks
// the overlay on show, the ShowingTutorial flag and the saved record. The parameterised suites
// share this fixture: Set installs the record and the overlay templates, a Show call picks an
// overlay from them, and a Finish call writes the outcome back. Set therefore comes before the
// Show call wherever an overlay is expected. The mode and the flag are static and the record sits
// in a singleton, so both ends of the fixture put them back.
class TutorialTable : public testing_support::EngineFixture {
 protected:
  // The member holding the data folder is constructed before this body runs, so the record manager
  // is reset and set up with that folder already in place.
  TutorialTable() {
    game::UserDataManager::Reset();
    game::UserDataManager::Instance().InitDesEncrypt({});
    GlobalVariables::ShowingTutorial = false;
    GlobalVariables::CurrentGameMode = game::GameMode::Normal;
    manager = &engine::GameObject::Create("TutorialManager").AddComponent<TutorialManager>();
  }
  // This body runs before the members are destroyed, so the record manager is reset while the data
  // folder still exists.
  ~TutorialTable() override {
    GlobalVariables::ShowingTutorial = false;
    GlobalVariables::CurrentGameMode = game::GameMode::Normal;
    game::UserDataManager::Reset();
  }

  static game::UserData& record() { return game::UserDataManager::Instance().userData(); }
  // The record, and bare overlays: the table is the manager's, whatever an overlay draws.
  void Set(int level, int progress) {
    // One template is registered for each overlay number from 1 to 7. The objects are created as
    // "Overlay", yet the tests compare names such as "1", so the name they check is the one the
    // manager gives.
    for (int n = 1; n <= 7; ++n) {
      engine::Prefabs::Register(TutorialManager::TutorialPath(n), [](engine::Transform& parent) -> engine::GameObject& {
        return engine::GameObject::Create("Overlay", &parent);
      });
    }
    // A fresh record replaces the whole earlier one, so fields not set here hold their defaults.
    game::UserData r;
    r.level = level;
    r.tutorialProgress = progress;
    // One flag per booster tutorial: index 0 for level 14, 1 for level 25 and 2 for level 34.
    r.boosterTutorialShow.assign(3, false);
    game::UserDataManager::Instance().SetUserData(r);
  }
  // Turns a null overlay into nullopt, so that "nothing shown" can be compared directly with a
  // case's expected value.
  std::optional<std::string> Shown() const {
    const engine::GameObject* shown = manager->ShownTutorial();
    if (shown == nullptr) return std::nullopt;
    return shown->name();
  }
  // Counts the saves that told the sync, from now on.
  int& CountSyncedSaves() {
    // Each call adds another handler to the same counter, so a test calls this once, after Set, to
    // leave the set-up out of the count.
    game::UserDataManager::Instance().UserDataCached.Add([this] { ++syncedSaves; });
    // Returned by reference: the caller binds it before finishing the tutorial and reads the
    // updated number afterwards.
    return syncedSaves;
  }

  int syncedSaves = 0;
  testing_support::ScopedDataDir data;
  TutorialManager* manager = nullptr;
};

// One row of the table. An empty shown means that no overlay appears and that ShowingTutorial
// stays false.
struct CastleCase {
  const char* name;
  int level;
  int progress;
  game::GameMode mode;
  std::optional<std::string> shown;
};

class CastleTutorialFor : public TutorialTable, public ::testing::WithParamInterface<CastleCase> {};

TEST_P(CastleTutorialFor, TheLevelAndProgressPickTheOverlay) {
  const CastleCase& c = GetParam();
  Set(c.level, c.progress);
  // Set leaves the mode alone, so it is chosen here, before ShowTutorial reads it.
  GlobalVariables::CurrentGameMode = c.mode;
  manager->ShowTutorial();
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(GlobalVariables::ShowingTutorial, c.shown.has_value());
  // The manager's public field and its accessor must name the same object; this is compared only
  // when an overlay is expected.
  if (c.shown) {
    EXPECT_EQ(manager->currentTutorial.get(), manager->ShownTutorial());
  }
}

// At level 2, progress 3 gives "1" and progress 4 gives "2", while level 3 with the same progress
// gives nothing. Progress 7 gives "3" at levels 2, 9 and 41, so that step is not tied to level 2.
// Tournament rows repeat matching pairs to show that the mode alone suppresses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastleTutorialFor,
    ::testing::Values(CastleCase{"TaskButtonAfterTheFirstWin", 2, 3, game::GameMode::Normal, "1"},
                      CastleCase{"FirstTaskRowOnceTheTasksOpened", 2, 4, game::GameMode::Normal, "2"},
                      CastleCase{"NothingAtLevelThreeWithProgressThree", 3, 3, game::GameMode::Normal, std::nullopt},
                      CastleCase{"NothingAtLevelThreeWithProgressFour", 3, 4, game::GameMode::Normal, std::nullopt},
                      CastleCase{"ItemTutorialAtLevelTwo", 2, 7, game::GameMode::Normal, "3"},
                      CastleCase{"ItemTutorialAtLevelNine", 9, 7, game::GameMode::Normal, "3"},
                      CastleCase{"ItemTutorialAtLevelFortyOne", 41, 7, game::GameMode::Normal, "3"},
                      CastleCase{"NothingBetweenTheSteps", 2, 5, game::GameMode::Normal, std::nullopt},
                      CastleCase{"NothingOnceDone", 2, 8, game::GameMode::Normal, std::nullopt},
                      CastleCase{"NoneInATournament", 2, 3, game::GameMode::Tournament, std::nullopt},
                      CastleCase{"NoItemTutorialInATournament", 9, 7, game::GameMode::Tournament, std::nullopt}),
    [](const ::testing::TestParamInfo<CastleCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTable, ShowingAgainReplacesTheOverlayOnShow) {
  Set(2, 3);
  manager->ShowTutorial();
  engine::GameObject* first = manager->ShownTutorial();
  // The progress is changed in the live record, without a second Set, so the next show must read
  // it afresh.
  record().tutorialProgress = 4;
  manager->ShowTutorial();
  EXPECT_EQ(Shown(), "2");
  EXPECT_NE(manager->ShownTutorial(), first);
  // A frame passes before the children are counted, because the replaced overlay may remain a
  // child until its destruction is carried out.
  Step();
  EXPECT_EQ(manager->transform().childCount(), 1);
}

TEST_F(TutorialTable, AShowThatMatchesNothingStillTakesTheOldOverlayAway) {
  Set(2, 3);
  manager->ShowTutorial();
  // Progress 5 matches no row, so the second call has nothing to put in the first overlay's place.
  record().tutorialProgress = 5;
  manager->ShowTutorial();
  EXPECT_EQ(Shown(), std::nullopt);
}

// The progress that picks the overlay is kept apart from the progress at the finish, to tell a
// fixed result from an increment. With 4 shown and 9 in the record, finishing writes 5: the
// overlay decides the value, even if that lowers it.
struct FinishCase {
  const char* name;
  int progressShown;  // picks the overlay at level 2
  int progressBefore;  // the record's progress when the press finishes it
  int progressAfter;
};

class FinishingTutorial : public TutorialTable, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishingTutorial, WritesItsStepAndSavesIt) {
  const FinishCase& c = GetParam();
  Set(2, c.progressShown);
  manager->ShowTutorial();
  ASSERT_TRUE(GlobalVariables::ShowingTutorial);
  // Changed only after the overlay is up, so the choice already made is not affected.
  record().tutorialProgress = c.progressBefore;
  const int& saves = CountSyncedSaves();
  manager->FinishTutorial();
  EXPECT_FALSE(GlobalVariables::ShowingTutorial);
  EXPECT_EQ(Shown(), std::nullopt);
  EXPECT_EQ(record().tutorialProgress, c.progressAfter);
  EXPECT_EQ(saves, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishingTutorial,
    ::testing::Values(FinishCase{"TaskButton", 3, 3, 4}, FinishCase{"FirstTaskRow", 4, 4, 5},
                      FinishCase{"FirstTaskRowEvenWhenFurtherOn", 4, 9, 5}, FinishCase{"Item", 7, 7, 8}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.name); });

TEST_F(TutorialTable, FinishingWithNoOverlayKeepsTheProgressAndStillSaves) {
  Set(2, 6);
  // Raised by hand, since no overlay is shown here to raise it. Finishing must lower it all the
  // same.
  GlobalVariables::ShowingTutorial = true;
  const int& saves = CountSyncedSaves();
  manager->FinishTutorial();
  EXPECT_FALSE(GlobalVariables::ShowingTutorial);
  EXPECT_EQ(record().tutorialProgress, 6);
  EXPECT_EQ(saves, 1);
}

TEST_F(TutorialTable, AMissingOverlayIsLoggedAndLeavesTheBackKeyWorking) {
  // Set is skipped so that this test registers no template. Level 2 with progress 3 still selects
  // overlay 1, which then cannot be built, and the flag must not be left raised.
  record().level = 2;
  record().tutorialProgress = 3;
  manager->ShowTutorial();
  EXPECT_FALSE(GlobalVariables::ShowingTutorial);
  EXPECT_EQ(Shown(), std::nullopt);
  EXPECT_TRUE(log.Contains("TutorialManager: no template Prefabs/UI/Tutorials/Tutorial1"));
}

struct BoosterCase {
  int level;
  std::optional<std::string> shown;
};

class BoosterTutorialAt : public TutorialTable, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterTutorialAt, TheUnlockLevelsShowTheirBooster) {
  // Progress stays at 10 in every case, so only the level varies.
  Set(GetParam().level, 10);
  manager->ShowBoosterTutorial();
  EXPECT_EQ(Shown(), GetParam().shown);
  EXPECT_EQ(GlobalVariables::ShowingTutorial, GetParam().shown.has_value());
}

// Levels 13 and 35 lie one beside an unlock level and give nothing, so the match is on the exact
// level, not on a range.
INSTANTIATE_TEST_SUITE_P(Levels, BoosterTutorialAt,
                         ::testing::Values(BoosterCase{14, "4"}, BoosterCase{25, "5"}, BoosterCase{34, "6"},
                                           BoosterCase{13, std::nullopt}, BoosterCase{9, std::nullopt},
                                           BoosterCase{35, std::nullopt}),
                         [](const ::testing::TestParamInfo<BoosterCase>& info) {
                           // Test names must be unique within a suite, so a level can be listed
                           // only once.
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(TutorialTable, ABoosterPressHandsOverToTheStartButtonAndTheStartRecordsTheFlag) {
  Set(25, 10);
  manager->ShowBoosterTutorial();
  // The mask replaces overlay "5" with "7", but the manager must still remember which booster
  // began the sequence: finishing at level 25 sets index 1.
  manager->ShowEnterGameBtnMask();
  EXPECT_EQ(Shown(), "7");
  EXPECT_TRUE(GlobalVariables::ShowingTutorial);
  manager->FinishBoosterTutorial();
  EXPECT_FALSE(GlobalVariables::ShowingTutorial);
  EXPECT_EQ(Shown(), std::nullopt);
  EXPECT_EQ(record().boosterTutorialShow, (std::vector<bool>{false, true, false}));
  // The save has to be finished before the manager is dropped; otherwise the reload below could
  // read an older file or none.
  ASSERT_TRUE(game::UserDataManager::Instance().WaitForSaves());
  game::UserDataManager::Reset();
  // The new instance gets the same encryption set-up as the fixture's before it loads the file.
  game::UserDataManager::Instance().InitDesEncrypt({});
  game::UserDataManager::Instance().Load();
  EXPECT_EQ(record().boosterTutorialShow, (std::vector<bool>{false, true, false}));
}

TEST_F(TutorialTable, ReopeningLevelFourteenShowsTheBoosterTutorialAgainAndKeepsItsFlag) {
  Set(14, 10);
  // The second visit starts with the flag already true. The overlay appears again, so the flag
  // records the tutorial without blocking it, and finishing twice leaves it true.
  for (int visit = 0; visit < 2; ++visit) {
    manager->ShowBoosterTutorial();
    EXPECT_EQ(Shown(), "4") << "visit " << visit;
    manager->ShowEnterGameBtnMask();
    manager->FinishBoosterTutorial();
    EXPECT_EQ(record().boosterTutorialShow, (std::vector<bool>{true, false, false})) << "visit " << visit;
  }
}

TEST_F(TutorialTable, ARecordWithoutTheFlagsGetsThemWhenABoosterTutorialEnds) {
  Set(34, 10);
  // An empty list stands for a record without flags. Finishing at level 34 must grow it to three
  // entries before setting index 2.
  record().boosterTutorialShow.clear();
  manager->ShowBoosterTutorial();
  manager->ShowEnterGameBtnMask();
  manager->FinishBoosterTutorial();
  EXPECT_EQ(record().boosterTutorialShow, (std::vector<bool>{false, false, true}));
}

TEST_F(TutorialTable, NoBoosterTutorialInATournament) {
  Set(14, 10);
  GlobalVariables::CurrentGameMode = game::GameMode::Tournament;
  manager->ShowBoosterTutorial();
  EXPECT_EQ(Shown(), std::nullopt);
  // Back to normal mode to get overlay "4" up, then to tournament again: the mask call must then
  // leave that overlay in place instead of showing "7".
  GlobalVariables::CurrentGameMode = game::GameMode::Normal;
  manager->ShowBoosterTutorial();
  GlobalVariables::CurrentGameMode = game::GameMode::Tournament;
  manager->ShowEnterGameBtnMask();
  EXPECT_EQ(Shown(), "4");
}

}  // namespace
