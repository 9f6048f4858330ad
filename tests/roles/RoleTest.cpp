// A castle character on virtual time: role scripts entry by entry, walks and turns, named and
// special animations, the walk time-out, story control, the idle cycle and the drawing order.
#include "roles/Role.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoleScene.h"
#include "engine/math/Quaternion.h"
#include "engine/loop/Time.h"
#include "support/HookRecorders.h"

namespace {

using game::Role;
using game::RoleType;
using namespace testing_support;

class RoleTest : public RoleScene {
 protected:
  // John is created after the castle's first frame, so he needs a Step of his own for his start to
  // run before a test gives him a script.
  RoleTest() {
    StartCastle(0);
    john = manager->CreateRoleWithRoleType(RoleType::John);
    Step();
  }
  static game::CDRoleAnim Script(std::vector<std::string> entries) {
    game::CDRoleAnim anim;
    anim.anim = std::move(entries);
    return anim;
  }
  static float YawOf(const Role& r) { return Role::Yaw(r.transform().rotation()); }

  RoleScriptReports scripts;
  // A reference into scripts, so it must stay declared after it; members are initialised in
  // declaration order.
  const std::vector<int32_t>& reports = scripts.steps;
  Role* john = nullptr;
};

TEST_F(RoleTest, AScriptPlaysItsEntriesInOrderAndReportsOnce) {
  // The 4 is the number the report must carry. The entries cover a named animation, a walk with a
  // turn, a teleport and a closing pose.
  john->Run(Script({"Wave", "W(1,0,2)(0,0,0,1)", "F(3,0,3)(0,1,0,0)", "SitDown"}), 4);
  EXPECT_TRUE(john->underAnimControl);
  bool sawWalk = false;
  bool teleportedAtTurnEnd = false;
  // The frame limit keeps a script that never reports from hanging the test; the check on reports
  // then fails instead.
  for (int frame = 0; frame < 60 * 20 && reports.empty(); ++frame) {
    // Sampled before the Step, so that the change of roleRotate from true to false is caught in
    // the very frame it happens.
    const bool turning = john->roleRotate;
    Step();
    if (john->status == game::ArriveStatus::arriving) sawWalk = true;
    if (turning && !john->roleRotate) {
      const engine::Vector3 at = john->transform().position();
      // F(3,0,3)(0,1,0,0) puts him at x 3, z 3 with a half turn, a yaw of 180. Finding him there
      // in this frame proves that the teleport did not wait for another one.
      teleportedAtTurnEnd = at.x == 3.0f && at.z == 3.0f && std::fabs(YawOf(*john) - 180.0f) < 0.1f;
      EXPECT_NE(john->controlAnimName, "SitDown") << "SitDown starts 0.2 s later";
    }
  }
  EXPECT_TRUE(sawWalk);
  EXPECT_TRUE(teleportedAtTurnEnd) << "the teleport is in the frame the walk's turn ends";
  ASSERT_EQ(reports, std::vector<int32_t>{4});
  EXPECT_EQ(john->controlAnimName, "SitDown") << "a sitting character keeps its pose";
  // Further frames in which a second report would show up.
  Step(200);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(RoleTest, AWalkTargetWithinTheToleranceNeedsNoWalk) {
  john->transform().SetPosition({1.0f, 0.0f, 1.0f});
  // The target is 0.12 away on each axis, about 0.17 in a straight line, and that still counts as
  // having arrived.
  john->MoveTo({1.12f, 0.0f, 0.88f}, engine::Quaternion::identity(), game::WalkType::Walk);
  Step();
  EXPECT_NE(john->controlAnimName, "Walk") << "no walk flag";
  // The agent's destination is still his own x of 1.0, not the 1.12 of the target.
  EXPECT_FLOAT_EQ(john->mr->destination().x, 1.0f) << "no destination at the target";
  EXPECT_EQ(john->status, game::ArriveStatus::arrived);
}

TEST(RoleTurn, TheWalkingTurnSpeedGrowsWithTheAngleAndTurnsLeftNegative) {
  const float r = std::sqrt(0.5f);
  // Equal x and z against a forward of (0,1) is a turn of 45 degrees. It gives 180, or 4 for each
  // degree, while 120 degrees gives 960, or 8 for each degree, so the speed grows faster than the
  // angle.
  EXPECT_NEAR(Role::MoveRotateSpeed(r, r, 0, 1), 180.0f, 0.05f);
  EXPECT_NEAR(Role::MoveRotateSpeed(-r, r, 0, 1), -180.0f, 0.05f);
  const float rad = 120.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(Role::MoveRotateSpeed(std::sin(rad), std::cos(rad), 0, 1), 960.0f, 0.2f);
  EXPECT_EQ(Role::MoveRotateSpeed(0.01f, 1, 0, 1), 0.0f) << "within 5 degrees";
  // A zero direction has no angle and must give a plain 0.
  EXPECT_EQ(Role::MoveRotateSpeed(0, 0, 0, 1), 0.0f);
}

TEST_F(RoleTest, AFinalTurnTakesTheShortWayAndStopsWithinTenDegrees) {
  john->transform().SetRotation(engine::Quaternion::Euler(0, 2, 0));
  // From 2 to 355 the short way is 7 degrees through north. The yaw may therefore be only near 2
  // or above 350; the long way of 353 degrees would pass through the values between.
  john->lookAtPosition = engine::Quaternion::Euler(0, 355, 0);
  john->roleRotate = true;
  for (int frame = 0; frame < 300 && john->roleRotate; ++frame) {
    Step();
    const float yaw = YawOf(*john);
    EXPECT_TRUE(yaw <= 2.01f || yaw >= 350.0f) << "turned the long way: " << yaw;
  }
  EXPECT_FALSE(john->roleRotate);
  const float left = std::fabs(YawOf(*john) - 355.0f);
  // The plain difference of two yaws can be nearly a full circle: 2 against 355 gives 353, while
  // the real gap is 360 - 353 = 7.
  EXPECT_LT(std::min(left, 360.0f - left), 10.0f);
}

TEST_F(RoleTest, AFinalTurnEndsOnEitherSideOfNorth) {
  const struct {
    float from;
    // The pairs reach north from both sides, cross it in both directions, and include one turn
    // that stays clear of it.
    float to;
  } turns[] = {{315, 0}, {45, 0}, {350, 5}, {10, 350}, {180, 90}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(std::to_string(turn.from) + " -> " + std::to_string(turn.to));
    // The same John serves all pairs, so rotation, target and flag are set anew each time.
    john->transform().SetRotation(engine::Quaternion::Euler(0, turn.from, 0));
    john->lookAtPosition = engine::Quaternion::Euler(0, turn.to, 0);
    john->roleRotate = true;
    for (int frame = 0; frame < 300 && john->roleRotate; ++frame) Step();
    EXPECT_FALSE(john->roleRotate);
    float left = std::fabs(YawOf(*john) - turn.to);
    left = std::min(left, 360.0f - left);
    EXPECT_LT(left, 10.0f);
  }
}

TEST_F(RoleTest, AMagicEffectHidesHalfASecondAfterItsEndUnlessANewAnimationStarts) {
  engine::GameObject& effect = engine::GameObject::Create("Magic", &john->transform());
  // Starts hidden, so that the first time it is seen active must be the script's doing.
  effect.SetActive(false);
  john->magicEffect = &effect;
  for (bool interrupt : {false, true}) {
    john->Run(Script({"Magic"}), 1);
    ASSERT_TRUE(StepUntil([&] { return effect.activeSelf(); }, 60));
    ASSERT_TRUE(StepUntil([&] { return !john->underAnimControl; }, 300));
    const float ended = engine::Time::time();
    // Played right after the script ends, while the half second before the hide is still running.
    if (interrupt) john->PlayAnimation("Clap");
    // The result is left unchecked because the interrupted round is meant to run out of frames;
    // the checks below decide.
    StepUntil([&] { return !effect.activeSelf(); }, 60);
    if (interrupt) {
      EXPECT_TRUE(effect.activeSelf()) << "the new animation cancelled the hide";
    } else {
      EXPECT_NEAR(engine::Time::time() - ended, 0.5f, 2 * kFrameTime);
    }
    // Settles John between the rounds. An effect still active would satisfy the next round's first
    // wait at once.
    john->StopAni();
    john->UpdateMagicEffect();
    Step(60);
  }
}

TEST_F(RoleTest, AWalkTheAgentCannotFinishEndsAtItsTargetAfterATimeOut) {
  john->mr->SetEnabled(false);  // off the walkable area: it never moves
  john->Run(Script({"W(2.2,0,0)(0,0,0,1)"}), 2);
  const float start = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return !reports.empty(); }, 60 * 10));
  // 2 s of straight walking at 1.1 plus the margin, then the final turn.
  EXPECT_GE(engine::Time::time() - start, 2.0f + Role::kWalkTimeoutMargin);
  // The walk of 2.2 at speed 1.1 takes 2 s; the extra second leaves room for the final turn.
  EXPECT_LT(engine::Time::time() - start, 2.0f + Role::kWalkTimeoutMargin + 1.0f);
  // The disabled agent never moved him, so the time-out itself must have put him on the target.
  EXPECT_FLOAT_EQ(john->transform().position().x, 2.2f);
  EXPECT_TRUE(log.Contains("walk not finished"));
}

TEST_F(RoleTest, StoryControlStopsTheCharacterAndReleaseStartsTheIdleCycle) {
  john->UnderPlotControl();
  EXPECT_EQ(john->roleStatus, game::RoleStatus::PlotControl);
  EXPECT_TRUE(john->isIdleActionFinish);
  // The idle start below is allowed 420 frames, so a cycle still running under the story should
  // have shown in the log within these 360.
  Step(60 * 6);
  EXPECT_FALSE(log.Contains("IdleManager: John starts")) << "no idle play under a story";
  john->ReleasePlotControl();
  EXPECT_EQ(john->roleStatus, game::RoleStatus::Idle);
  const float released = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("IdleManager: John starts idle action 1"); }, 60 * 7));
  EXPECT_NEAR(engine::Time::time() - released, 5.0f, 2 * kFrameTime);
}

TEST(RoleLayer, ACharacterDrawsByItsHeightOnTheScreenAndItsShadowJustBelow) {
  // Ten steps of order for each unit of height, counted down from 10000: 10000 - 357 = 9643. A
  // higher position gives a lower order.
  EXPECT_EQ(Role::DrawingOrder(35.7f), 9643);
  EXPECT_EQ(Role::DrawingOrder(35.7f) - 1, 9642);
  EXPECT_EQ(Role::DrawingOrder(0.0f), 10000);
}

TEST(RoleScript, MoveEntriesAreReadWhateverTheirSpacing) {
  const engine::Vector3 p = Role::GetTargetPosition("W(1.50, 0.00, -3.25)(0.00000, 0.70711, 0.00000, 0.70711)");
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.z, -3.25f);
  const engine::Quaternion q = Role::GetLookAtPosition("W( 1,0,2 )( 0, 0.70711 ,0,0.70711)");
  EXPECT_FLOAT_EQ(q.y, 0.70711f);
  EXPECT_FLOAT_EQ(q.w, 0.70711f);
  const engine::Quaternion none = Role::GetLookAtPosition("3(1.00,0.00,-9.00)");
  // Without a second group all four parts are zero. The w of 0 tells this apart from the identity
  // rotation, whose w is 1.
  EXPECT_EQ(none.w, 0.0f) << "no rotation group";
}

TEST_F(RoleTest, AnEntryWithAnotherLetterStopsTheScriptWithoutAReport) {
  john->Run(Script({"X(1,2,3)(0,0,0,1)"}), 3);
  Step(120);
  EXPECT_TRUE(reports.empty());
  // Also shows that the character accepts a new script after one that stopped halfway.
  john->Run(Script({}), 3);
  EXPECT_EQ(reports, std::vector<int32_t>{3}) << "an empty script reports within Run";
}

}  // namespace
