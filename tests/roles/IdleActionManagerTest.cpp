// The idle behaviour tables: their look-ups, steps read as one line, and tables that are missing.
#include "roles/IdleActionManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Resources.h"
#include "FreshRecord.h"
#include "support/EngineFixture.h"

namespace {

using game::IdleActionManager;

// The resource root is set before the component is created, so whatever it loads comes from the
// fixture folder. The record member is built before the constructor body runs and dies after the
// destructor body, so the component never starts without a fresh record.
class IdleTables : public testing_support::EngineFixture {
 protected:
  explicit IdleTables(const char* root = "tests/fixtures/idle") {
    engine::Resources::SetRoot(std::filesystem::path(GM_SOURCE_DIR) / root);
    tables = &engine::GameObject::Create("Idle").AddComponent<IdleActionManager>();
  }
  ~IdleTables() override { engine::Resources::SetRoot({}); }
  static void LastFinished(int stage, int task) { testing_support::FreshRecord::LastFinished(stage, task); }

  testing_support::FreshRecord fresh;
  IdleActionManager* tables = nullptr;
};

// Each row is closed by its own semicolon, the last one too, so two rows give two semicolons and a
// type without rows gives an empty string.
TEST_F(IdleTables, WalkPositionsAndBubbleTextsListEveryRowOfTheirType) {
  EXPECT_EQ(tables->GetWalkPosition(1), "(-7.40,0,-16.40)(0,0,0,1);(-7.60,0,-16.90)(0,0.70711,0,0.70711);");
  EXPECT_EQ(tables->GetWalkPosition(2), "(-6.50,0,-17.20)(0,1,0,0);");
  EXPECT_EQ(tables->GetWalkPosition(9), "");
  EXPECT_EQ(tables->GetBubbleText(1), "idle_john_1;idle_john_2;");
  EXPECT_EQ(tables->GetBubbleText(2), "");
}

// The letter selects among the names stored under one id: K7, A7, B7 and C7 share id 7 and still
// differ. A letter without an id, or no code at all, gives an empty string.
TEST_F(IdleTables, AnAnimationCodeIsARoleLetterAndTheLastRowOfItsId) {
  EXPECT_EQ(tables->GetAnimName("K7"), "Nod;Bow");
  EXPECT_EQ(tables->GetAnimName("A7"), "Happy;Clap");
  EXPECT_EQ(tables->GetAnimName("B7"), "Cough");
  EXPECT_EQ(tables->GetAnimName("C7"), "Rub");
  EXPECT_EQ(tables->GetAnimName("M7"), "") << "an empty cell";
  EXPECT_EQ(tables->GetAnimName("B8"), "Nod");
  EXPECT_EQ(tables->GetAnimName("Z7"), "") << "another letter";
  EXPECT_EQ(tables->GetAnimName("K9"), "") << "no row has that id";
  EXPECT_EQ(tables->GetAnimName("K"), "");
  EXPECT_EQ(tables->GetAnimName(""), "");
}

TEST_F(IdleTables, AStepWrittenOverSeveralLinesReadsAsOneLine) {
  EXPECT_EQ(tables->GetActionStepById(1), "W1,A7;D2,B1");
  EXPECT_EQ(tables->GetActionStepById(3), "W2;D1");
  // Steps settle a repeated id the opposite way from animations, where the last row wins.
  EXPECT_EQ(tables->GetActionStepById(2), "A8") << "the first row of an id";
  EXPECT_EQ(tables->GetActionStepById(4), "");
}

TEST_F(IdleTables, TheRolesStepListsFollowTheirWindowsWithoutTheStagesBetween) {
  LastFinished(1, 3);
  EXPECT_EQ(tables->GetUnlockStepId(1), "1,2.walk,3,");
  EXPECT_EQ(tables->GetUnlockStepId(3), "4,");
  EXPECT_EQ(tables->GetUnlockStepId(2), "");
  // Stage 3 lies strictly between the window's two stages, yet the list is empty.
  LastFinished(3, 0);
  EXPECT_EQ(tables->GetUnlockStepId(1), "") << "2-9 to 4-1 never holds at stage 3";
  // The same component answers differently once the record moves, so a list is worked out from the
  // record at each call and not kept.
  LastFinished(4, 1);
  EXPECT_EQ(tables->GetUnlockStepId(1), "5,");
}

class MissingIdleTables : public IdleTables {
 protected:
  // The folder has to go through the base constructor, because the component already exists when
  // this body would run.
  MissingIdleTables() : IdleTables("tests/fixtures/roles") {}
};

TEST_F(MissingIdleTables, AreEmptyAndEveryLookUpAnswersEmpty) {
  EXPECT_TRUE(tables->actionConfig.empty());
  EXPECT_TRUE(tables->stepConfig.empty());
  EXPECT_EQ(tables->GetUnlockStepId(1), "");
  EXPECT_EQ(tables->GetActionStepById(1), "");
  EXPECT_EQ(tables->GetWalkPosition(1), "");
  EXPECT_EQ(tables->GetBubbleText(1), "");
  EXPECT_EQ(tables->GetAnimName("K7"), "");
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << "nothing is shown for a missing table";
}

}  // namespace
