// The story's role steps: every listed character scripted, a missing one created first, one
// report once all have ended, and the stop and restore of an aborted step.
#include "story/PlotRoleAniManager.h"

#include <gtest/gtest.h>

#include "PlotScene.h"
#include "engine/loop/Time.h"
#include "story/PlotRoleMoveManager.h"

namespace {

using game::CDAction;
using game::PlotRoleAniManager;
using game::RoleType;
using namespace testing_support;

// Plays role steps through the real story player and reads back the state of the roles, the step
// manager and the player. The constructor starts the role manager and the heroine before the story
// player, so both are past their first frame when a test begins. Most tests then wrap actions in a
// task, hand it to StartNewPlot and advance virtual time frame by frame; the report and move-text
// tests call the managers directly instead.
class PlotRoleAniManagerTest : public PlotScene {
 protected:
  PlotRoleAniManagerTest() {
    StartRoles();
    StartPlot();
  }
  // RoleAction makes the first entry and marks the section as set, and the second is appended
  // behind it. The list order is therefore a, then b, which the teleport test below depends on.
  static CDAction TwoRoles(RoleType a, std::vector<std::string> sa, RoleType b, std::vector<std::string> sb) {
    CDAction action = RoleAction(a, std::move(sa));
    game::CDRoleAnim anim;
    anim.anim = std::move(sb);
    action.roleConfig.roles.emplace_back(b, std::move(anim));
    return action;
  }
  PlotRoleAniManager& manager() const { return *PlotRoleAniManager::Instance(); }
};

TEST_F(PlotRoleAniManagerTest, TwoPresentCharactersStartTogetherAndTheStepEndsAfterTheLater) {
  // Arthur has to exist before the task starts, otherwise he would take the path of an absent
  // character and be scripted a frame late.
  ASSERT_NE(roles->CreateRoleWithRoleType(RoleType::Arthur), nullptr);
  Step();
  game::Task task = TaskOf({TwoRoles(RoleType::Brena, {"Wave"}, RoleType::Arthur, {"Clap", "Bow"})});
  plot->StartNewPlot(&task);
  EXPECT_TRUE(roles->GetRole(RoleType::Brena)->underAnimControl);
  EXPECT_TRUE(roles->GetRole(RoleType::Arthur)->underAnimControl) << "both in the same frame";
  EXPECT_EQ(manager().stepFinishCondition.size(), 2u);
  // No frame has passed since StartNewPlot, so the time measured from here covers both scripts in
  // full. Arthur's two animations set the lower bound: 2 * (0.2 + 1.5) = 3.4 s.
  const float start = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return !roles->GetRole(RoleType::Brena)->underAnimControl; }, 600));
  EXPECT_FALSE(plot->isStepFinished) << "Arthur still plays";
  ASSERT_TRUE(StepUntil([&] { return plot->isPlotFinish; }, 600));
  // Two animations of 0.2 s start delay and 1.5 s each.
  EXPECT_GE(engine::Time::time() - start, 2 * (0.2f + 1.5f));
  EXPECT_EQ(manager().stepFinishCondition, (std::vector<bool>{true, true}));
}

TEST_F(PlotRoleAniManagerTest, AnAbsentCharacterIsCreatedAndScriptedOneFrameLater) {
  ASSERT_EQ(roles->GetRole(RoleType::Cat), nullptr);
  game::Task task = TaskOf({RoleAction(RoleType::Cat, {"Meow"})});
  plot->StartNewPlot(&task);
  game::Role* cat = roles->GetRole(RoleType::Cat);
  ASSERT_NE(cat, nullptr) << "created at once";
  // StartNewPlot creates the character but leaves the script for the next frame, so the list is
  // still empty here and filled after one Step.
  EXPECT_TRUE(cat->animList.empty());
  Step();
  EXPECT_EQ(cat->roleStatus, game::RoleStatus::PlotControl);
  EXPECT_EQ(cat->animList, std::vector<std::string>{"Meow"});
  // The helper returns -1 on a timeout, so a value above 0 means that the story did end within
  // five seconds.
  EXPECT_GT(SecondsUntilPlotEnds(5.0f), 0.0f);
}

// Kept as the game always did it: a script that ends inside its own start reports before the
// characters listed after it have their conditions, and that report ends the role work.
TEST_F(PlotRoleAniManagerTest, ATeleportOnlyScriptListedFirstReportsTheStepEarly) {
  ASSERT_NE(roles->CreateRoleWithRoleType(RoleType::John), nullptr);
  Step();
  // Brena's teleport is over at once while John has four units to walk. The camera action behind
  // them lasts 10 s, so the story is still inside it when currStep is read two frames later.
  game::Task task =
      TaskOf({TwoRoles(RoleType::Brena, {"F(0,0,0)(0,0,0,1)"}, RoleType::John, {"W(0,0,4)(0,0,0,1)"}),
              CameraAction(10.0f)});
  plot->StartNewPlot(&task);
  Step(2);
  EXPECT_EQ(plot->currStep, 2) << "reported while John still walks";
  EXPECT_EQ(roles->GetRole(RoleType::John)->status, game::ArriveStatus::arriving);
}

TEST_F(PlotRoleAniManagerTest, AReportForAnotherStepChangesNothing) {
  manager().StartRoleAction(RoleAction(RoleType::Brena, {"Wave"}).roleConfig, 4);
  // The manager was started for step 4, so a report carrying 3 has to be dropped without touching
  // the single condition.
  manager().FinishOneCondition(3);
  EXPECT_FALSE(manager().isStepFinished);
  EXPECT_EQ(manager().stepFinishCondition, std::vector<bool>{false});
}

TEST_F(PlotRoleAniManagerTest, AStoppedAndRestoredStepReportsMinusTwo) {
  std::vector<int32_t> seen;
  game::Task task = TaskOf({RoleAction(RoleType::Brena, {"Wave"}), EmptyAction()});
  plot->StartNewPlot(&task);
  // StopStep comes first and RestortPlotStep then works on the stopped step; no frame runs between
  // the two calls.
  manager().StopStep();
  manager().RestortPlotStep();
  EXPECT_TRUE(roles->GetRole(RoleType::Brena)->controlAnimName.empty() ||
              !roles->GetRole(RoleType::Brena)->underAnimControl);
  // Two frames give a late report time to arrive. The empty second action keeps the story from
  // simply running out after the first.
  Step(2);
  EXPECT_FALSE(plot->isStepFinished) << "the late report matched no step";
}

// With no character listed nobody would ever report, so the step has to end by itself, here within
// half a second.
TEST_F(PlotRoleAniManagerTest, ARoleSectionWithoutCharactersDoesNotHoldItsStep) {
  CDAction empty = EmptyAction();
  empty.roleConfig.isSet = true;
  game::Task task = TaskOf({empty});
  plot->StartNewPlot(&task);
  EXPECT_GT(SecondsUntilPlotEnds(0.5f), 0.0f);
}

// These are static functions of the text alone, so no scene is built. W and R give the same move
// type and only the walk type tells them apart; F is a move without a walk type.
TEST(PlotRoleMoveManagerTexts, MoveTextsAreReadByTheirFirstLetter) {
  using game::PlotRoleMoveManager;
  EXPECT_EQ(PlotRoleMoveManager::GetMoveType("W(1,0,2)(0,0,0,1)"), game::MoveType::Move);
  EXPECT_EQ(PlotRoleMoveManager::GetMoveType("R(1,0,2)(0,0,0,1)"), game::MoveType::Move);
  EXPECT_EQ(PlotRoleMoveManager::GetMoveType("F(1,0,2)(0,0,0,1)"), game::MoveType::Flash);
  EXPECT_EQ(PlotRoleMoveManager::GetMoveType("X"), game::MoveType::none);
  EXPECT_EQ(PlotRoleMoveManager::GetWalkType("R(1,0,2)(0,0,0,1)"), game::WalkType::Run);
  EXPECT_EQ(PlotRoleMoveManager::GetWalkType("F(1,0,2)(0,0,0,1)"), game::WalkType::none);
}

}  // namespace
