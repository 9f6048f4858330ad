// The idle scheduler and its step players on virtual time with the engine's fixed seed: the
// draw, steps that end when their parts have reported, parts that never report, late reports,
// and stopping for a story.
#include "roles/IdleManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IdleScene.h"
#include "core/assets/AudioManager.h"
#include "castle/interface/CastleSceneManager.h"
#include "core/app/UpdateManager.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "roles/RoleTemplates.h"

namespace {

using game::RoleType;
using namespace testing_support;

// Adds a way to play one action of John's from start to end and measure it. The time is virtual,
// so the elapsed values are the same on each run and can be held to a few frames.
class IdleManagerTest : public IdleScene {
 protected:
  game::Role* John() const { return role(RoleType::John); }
  // Starts John's only idle action and returns when it has ended (the character is told).
  float PlayJohn(const std::string& steps, int maxFrames = 60 * 20) {
    // The pointer is null until the castle has been started, so it tells the first call from later
    // ones. Later calls only swap the script and keep the scene, which lets one test play several
    // in a row.
    if (config == nullptr) {
      StartIdle(Script({Action("John", steps)}));
    } else {
      config->LoadIdleActionConfigText(Script({Action("John", steps)}), "test script");
    }
    // Lowered before the start, because an action without waiting parts raises it inside the start
    // call. Left over from an earlier play, it would end the wait below at once.
    John()->isIdleActionFinish = false;
    const float start = engine::Time::time();
    idle->StartIdleAction(kJohn);
    // The condition is looked at before a frame is run, so an action that ends inside its start
    // gives an elapsed time of exactly 0.
    EXPECT_TRUE(StepUntil([&] { return John()->isIdleActionFinish; }, maxFrames)) << steps;
    return engine::Time::time() - start;
  }
  static constexpr float kWave = game::Role::kAnimStartDelay + game::RoleTemplates::kAnimationLength;
  // A wait ends in the frame it runs out; the scheduler and the character see it within frames.
  static constexpr float kSlack = 3 * kFrameTime;
  // Reported a frame later: not inside the step's start, and no later than two frames.
  static void ExpectNextFrame(float elapsed) {
    // The lower bound rules out a report from inside the step's start, where the elapsed time
    // would be 0. The small extra above allows for rounding in the summed frame times.
    EXPECT_GT(elapsed, 0.0f);
    EXPECT_LE(elapsed, 2 * kFrameTime + 1e-4f);
  }
};

TEST_F(IdleManagerTest, WithThreeEligibleTheLastDrawnNeverComesNextWithTwoItMay) {
  // John owns positions 1, 2 and 4 of the script and the cat owns 3. None has steps, so each draw
  // ends inside its call and the loop below needs no frames.
  StartIdle(Script({Action("John", ""), Action("John", ""), Action("Cat", ""), Action("John", "")}));
  std::vector<int> draws;
  for (int i = 0; i < 60; ++i) {
    idle->StartIdleAction(kJohn);
    draws.push_back(idle->roleLastIdleActionArray[kJohn]);
  }
  // With three to choose from, the last one drawn is left out: after 4 only 1 or 2 can follow.
  for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_NE(draws[i], draws[i - 1]) << "draw " << i;
  EXPECT_NE(std::count(draws.begin(), draws.end(), 1), 0);
  EXPECT_NE(std::count(draws.begin(), draws.end(), 4), 0);
  EXPECT_EQ(std::count(draws.begin(), draws.end(), 3), 0) << "the cat's";

  config->LoadIdleActionConfigText(Script({Action("John", ""), Action("John", "")}), "two");
  int repeats = 0;
  // The last draw starts at 0, which is no position, so the first draw cannot count as a repeat.
  for (int i = 0, last = 0; i < 60; ++i) {
    idle->StartIdleAction(kJohn);
    repeats += idle->roleLastIdleActionArray[kJohn] == last;
    last = idle->roleLastIdleActionArray[kJohn];
  }
  // If the last one were left out here too, the draws could only alternate 1, 2, 1, 2 and the
  // count would stay 0.
  EXPECT_GT(repeats, 0);
}

TEST_F(IdleManagerTest, NothingEligibleStartsNothingAndTellsNobody) {
  // The castle stands at task 1 of stage 1, before the window 2-0 to 2-6 opens.
  StartIdle(Script({Action("John", "", "2-0", "2-6")}));
  John()->isIdleActionFinish = false;
  idle->StartIdleAction(kJohn);
  Step(60);
  // The character is not told of an end when nothing began, so the flag stays down even after
  // sixty frames.
  EXPECT_FALSE(John()->isIdleActionFinish);
  EXPECT_FALSE(log.Contains("IdleManager: John starts"));
}

TEST_F(IdleManagerTest, AnIdleActionWithoutStepsTellsTheCharacterAtOnce) {
  StartIdle(Script({Action("Brena", ""), Action("John", "")}));
  John()->isIdleActionFinish = false;
  idle->StartIdleAction(kJohn);
  EXPECT_TRUE(John()->isIdleActionFinish);
  // The number logged is the position in the whole script. Brena's entry comes first, so John's
  // only one is number 2.
  EXPECT_TRUE(log.Contains("IdleManager: John starts idle action 2"));
  EXPECT_TRUE(log.Contains("IdleManager: John ends idle action 2"));
}

TEST_F(IdleManagerTest, ALoneDelayEndsAfterItsTime) {
  EXPECT_NEAR(PlayJohn(StepOf("<Delay DelayTime=\"2\"/>")), 2.0f, kSlack);
}

TEST_F(IdleManagerTest, ARoleScriptAndADelayEndAtTheLaterOfTheTwo) {
  // The delay of 0.5 s runs out during the wave and must not end the step; the wave's full length
  // is what counts.
  EXPECT_NEAR(PlayJohn(StepOf("<Role><John Anim=\"Wave\"/></Role><Delay DelayTime=\"0.5\"/>")), kWave, 6 * kFrameTime);
}

TEST_F(IdleManagerTest, ADelayLongerThanTheScriptEndsTheStep) {
  EXPECT_NEAR(PlayJohn(StepOf("<Role><John Anim=\"Wave\"/></Role><Delay DelayTime=\"4\"/>")), 4.0f, kSlack);
}

TEST_F(IdleManagerTest, StepsOfOnlyABuildOrOtherSectionOrOfNoneEndAtOnce) {
  // Four steps run through in a single call. The exact comparison is sound because the clock is
  // read twice within the same frame.
  EXPECT_EQ(PlayJohn(StepOf("<Build Data=\"0;1\"/>") + StepOf("<Other IsCatRename=\"True\"/>") + StepOf("") +
                     StepOf("<Audio/>")),
            0.0f);
}

// Waiting for a looping or stopping effect could hold a step for ever, so these parts add nothing
// to wait for. Each text alone must end in the frame it began.
TEST_F(IdleManagerTest, MusicAndNeverEndingEffectsPlayButAreNotWaitedFor) {
  for (const char* audio :
       {R"(<Audio IsMusicSet="True" MusicName="theme" IsMusicLoop="False" IsMusicStop="False" MusicMinTime="0" MusicMaxTime="0"/>)",
        R"(<Audio IsEffectSet="True" EffectName="knock" IsEffectLoop="True" IsEffectStop="False" EffectMinTime="1" EffectMaxTime="2"/>)",
        R"(<Audio IsEffectSet="True" EffectName="knock" IsEffectLoop="False" IsEffectStop="True" EffectMinTime="0" EffectMaxTime="0"/>)"}) {
    EXPECT_EQ(PlayJohn(StepOf(audio)), 0.0f) << audio;
  }
  const game::IdleMusicManager* music = game::IdleMusicManager::Instance();
  // The stopping effect is the last of the three texts, so its data is what John's slot still
  // holds after the loop.
  EXPECT_EQ(music->currIdleEffectDataArray[kJohn].Stop, 1) << "the stop was handed on";
  // Later parts still count: the delay after the music holds the step.
  EXPECT_NEAR(PlayJohn(StepOf(R"(<Audio IsMusicSet="True" MusicName="theme" IsMusicLoop="True" IsMusicStop="False" MusicMinTime="0" MusicMaxTime="0"/><Delay DelayTime="1"/>)")),
              1.0f, kSlack);
}

TEST_F(IdleManagerTest, AStepWithMusicAndAnEffectPlaysOnlyTheMusic) {
  PlayJohn(StepOf(R"(<Audio IsMusicSet="True" MusicName="theme" IsMusicLoop="False" IsMusicStop="False" MusicMinTime="0" MusicMaxTime="0" )"
                R"(IsEffectSet="True" EffectName="knock" IsEffectLoop="False" IsEffectStop="False" EffectMinTime="0" EffectMaxTime="0"/>)"));
  const game::IdleMusicManager* music = game::IdleMusicManager::Instance();
  EXPECT_EQ(music->currIdleMusicDataArray[kJohn].MusicName, "theme");
  EXPECT_EQ(music->idleMusicCurrStepArray[kJohn], 1);
  // The scene is new in this test, so an empty name means that the effect was never handed on, not
  // that it was cleared afterwards.
  EXPECT_EQ(music->currIdleEffectDataArray[kJohn].EffectName, "") << "no effect was started";
}

TEST_F(IdleManagerTest, AnEffectReportsOnceWhenItsClipHasPlayed) {
  engine::GameObject::Create("InitGame").AddComponent<game::UpdateManager>();
  engine::GameObject::Create("AudioManager").AddComponent<game::AudioManager>();
  // knock is 1 s long (tests/fixtures/roles/Audio); the delay of 3 s keeps the step open.
  StartIdle(Script({Action("John", StepOf(R"(<Audio IsEffectSet="True" EffectName="knock" IsEffectLoop="False" IsEffectStop="False" EffectMinTime="0" EffectMaxTime="0"/><Delay DelayTime="3"/>)"))}));
  // Without the clip the effect would report a frame later, and the check after a second would
  // pass for the wrong reason.
  ASSERT_TRUE(game::AudioManager::Instance()->HasEffect("knock"));
  idle->StartIdleAction(kJohn);
  // One entry for each part that is waited for, in the order the parts are started: the effect
  // first, then the delay.
  EXPECT_EQ(idle->idleStepFinishConditionArrayList[kJohn], (std::vector<bool>{false, false}));
  // 66 frames are 1.1 s, past the clip's end at 1 s and well short of the delay's 3 s.
  Step(60 * 1 + 6);
  EXPECT_EQ(idle->idleStepFinishConditionArrayList[kJohn], (std::vector<bool>{true, false}));
  // Sends the effect's report again by hand. Taken for the delay's, it would end the step almost
  // two seconds early.
  game::IdleMusicManager::Instance()->FinishEffectStep(kJohn);
  EXPECT_EQ(idle->idleStepFinishConditionArrayList[kJohn], (std::vector<bool>{true, false})) << "a second report";
  EXPECT_FALSE(idle->isIdleStepFinishArray[kJohn]);
}

TEST_F(IdleManagerTest, AnEffectWithoutItsClipReportsOneFrameLater) {
  ExpectNextFrame(PlayJohn(StepOf(
      R"(<Audio IsEffectSet="True" EffectName="no such clip" IsEffectLoop="False" IsEffectStop="False" EffectMinTime="0" EffectMaxTime="0"/>)")));
}

TEST_F(IdleManagerTest, AReportForAnEarlierStepIsIgnored) {
  // Far longer than the test needs. No frame is run here, so only the reports sent by hand can end
  // the step.
  const std::string wait = StepOf("<Delay DelayTime=\"30\"/>");
  StartIdle(Script({Action("John", StepOf("") + StepOf("") + wait)}));
  idle->StartIdleAction(kJohn);
  // The two empty steps end inside the start call, so step 3 is already the current one.
  ASSERT_EQ(idle->idleCurrStepArray[kJohn], 3);
  // A report carries the number of the step it belongs to. Step 2 is over, so this one must not
  // count towards step 3, whose only part is still waiting.
  idle->FinishOneCondition(kJohn, 2);
  EXPECT_FALSE(idle->isIdleStepFinishArray[kJohn]);
  idle->FinishOneCondition(kJohn, 3);
  EXPECT_TRUE(idle->isIdleStepFinishArray[kJohn]);
}

TEST_F(IdleManagerTest, AnOwnerWithAnAbsentCharacterPlaysTheOwnerOnly) {
  StartIdle(Script({Action("John", StepOf("<Role><John Anim=\"Wave\"/><Arthur Anim=\"Bow\"/></Role>"))}));
  ASSERT_EQ(role(RoleType::Arthur), nullptr);
  John()->isIdleActionFinish = false;
  idle->StartIdleAction(kJohn);
  // Only characters that are present are waited for. A second entry for Arthur would never be
  // filled and the step would hang.
  EXPECT_EQ(game::IdleRoleAniManager::Instance()->idleStepFinishConditionArrayList[kJohn].size(), 1u);
  const float start = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return John()->isIdleActionFinish; }, 60 * 5));
  EXPECT_NEAR(engine::Time::time() - start, kWave, 6 * kFrameTime);
}

TEST_F(IdleManagerTest, ARoleSectionWithNobodyInTheCastleReportsOneFrameLater) {
  // Nobody is there to report, so the section has to report for itself, or the idle action would
  // never end.
  ExpectNextFrame(PlayJohn(StepOf("<Role><Arthur Anim=\"Bow\"/></Role>")));
}

TEST_F(IdleManagerTest, AScriptThatEndsAtOnceDoesNotEndTheStepBeforeItsLaterParts) {
  // An empty entry plays nothing, so John's script ends inside the step's start.
  EXPECT_NEAR(PlayJohn(StepOf("<Role><John Anim=\"\"/></Role><Delay DelayTime=\"1\"/>")), 1.0f, kSlack);
  // An empty conversation reports a frame later.
  ExpectNextFrame(PlayJohn(StepOf("<Role><John Anim=\"\"/></Role><Conversation Content=\"\"/>")));
}

TEST_F(IdleManagerTest, TheOwnersWalkEndsItsStepAndTheNextStepFollows) {
  StartIdle(Script({Action("John", StepOf("<Role><John Anim=\"W(1.00, 0.00, 0.00)(0.00000, 0.70711, 0.00000, 0.70711)\"/></Role>") +
                                       StepOf("<Delay DelayTime=\"0.5\"/>"))}));
  // Placed after the scene has started, so the walk begins at a known point and is exactly 1 long.
  John()->transform().SetPosition({0.0f, 0.0f, 0.0f});
  John()->isIdleActionFinish = false;
  idle->StartIdleAction(kJohn);
  // The second step starts only when the walk has reported, so the position is read in the first
  // frame after its end.
  ASSERT_TRUE(StepUntil([&] { return idle->idleCurrStepArray[kJohn] == 2; }, 60 * 5));
  // A walk counts as ended within the stop distance of its target, so the character need not stand
  // on it exactly.
  EXPECT_NEAR(John()->transform().position().x, 1.0f, John()->roleMoveStopDistance);
  ASSERT_TRUE(StepUntil([&] { return John()->isIdleActionFinish; }, 60));
  EXPECT_FALSE(log.Contains("walk not finished"));
}

TEST_F(IdleManagerTest, AfterStopAllIdlePlayStartsOnlyWhenTheStoryReleasesTheCharacters) {
  // The cycles are on, so John asks for his idle action himself after his waiting time; no call
  // here starts one.
  StartIdle(Script({Action("John", StepOf("<Role><John Anim=\"W(3.00, 0.00, 0.00)(0.00000, 0.00000, 0.00000, 1.00000)\"/></Role>"))}),
            Cycles::On);
  John()->transform().SetPosition({0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(StepUntil([&] { return log.Contains("IdleManager: John starts idle action 1"); }, 60 * 6));
  Step(30);
  // Makes sure that he is still on his way. Had the walk ended already, the position below would
  // prove nothing about stopping.
  ASSERT_EQ(John()->status, game::ArriveStatus::arriving);
  const float stoppedAt = John()->transform().position().x;
  // As the story player does before a story.
  idle->StopAllIdle();
  manager->RoleUnderPlotControl();
  // The start of the first action is in the log already and would spoil both the check for silence
  // and the later wait for a new start.
  log.Clear();
  // Twelve seconds are about twice what the first start was given, so a cycle that was still
  // running would have shown itself.
  Step(60 * 12);
  EXPECT_FALSE(log.Contains("IdleManager: John starts")) << "no idle play under a story";
  EXPECT_NEAR(John()->transform().position().x, stoppedAt, 0.05f) << "the walk stopped where it was";
  EXPECT_FALSE(log.Contains("walk not finished")) << "nor was it put at its target";
  manager->RoleReleasePlotControl();
  const float released = engine::Time::time();
  ASSERT_TRUE(StepUntil([&] { return log.Contains("IdleManager: John starts idle action 1"); }, 60 * 7));
  // The waiting time begins anew at the release. Time spent under the story does not count towards
  // it, or he would start at once.
  EXPECT_NEAR(engine::Time::time() - released, John()->idleActionWaitTime, 2 * kFrameTime);
}

TEST_F(IdleManagerTest, ThePreviewsPlayAGivenIdleActionOrStepWithoutChangingTheDraw) {
  StartIdle(Script({Action("John", StepOf("<Delay DelayTime=\"1\"/>"))}));
  // A copy, so the step added next changes neither the loaded script nor what can be drawn from
  // it.
  game::IDInfo preview = config->taskList.at(0);
  preview.actions.push_back(preview.actions.front());
  John()->isIdleActionFinish = false;
  idle->StartIdleActionWithIDInfo(preview);
  // Still 0, the value before any draw, so a preview has no effect on which idle action may come
  // next.
  EXPECT_EQ(idle->roleLastIdleActionArray[kJohn], 0);
  EXPECT_TRUE(log.Contains("IdleManager: John starts a previewed idle action"));
  // Two delays of 1 s follow each other, so three seconds are enough for both.
  ASSERT_TRUE(StepUntil([&] { return John()->isIdleActionFinish; }, 60 * 3));
  EXPECT_EQ(idle->idleCurrStepArray[kJohn], 2);

  idle->StartIdleActionWithActionInfo(preview.actions.front(), kJohn);
  EXPECT_FALSE(idle->isIdleStepFinishArray[kJohn]);
  // One frame more than the delay's 1 s.
  Step(61);
  EXPECT_TRUE(idle->isIdleStepFinishArray[kJohn]);
}

#ifdef GM_DEV_BUILD
TEST_F(IdleManagerTest, InDevelopmentTheZKeyPlaysAnIdleActionOfTheHeroine) {
  StartIdle(Script({Action("Brena", StepOf("<Delay DelayTime=\"1\"/>"))}));
  auto& scene = engine::GameObject::Create("CastleSceneManager").AddComponent<game::CastleSceneManager>();
  Step();
  engine::Input::InjectKeyDown(engine::KeyCode::Z);
  Step();
  EXPECT_FALSE(log.Contains("IdleManager: Brena starts")) << "only where the castle's development keys act";
  scene.IsInDevelopment = true;
  // Pressed again because the first press was used up by its frame; switching development on does
  // not bring it back.
  engine::Input::InjectKeyDown(engine::KeyCode::Z);
  Step();
  EXPECT_TRUE(log.Contains("IdleManager: Brena starts idle action 1"));
}
#endif

TEST_F(IdleManagerTest, ARoleNumberOutsideTheCharactersIsLoggedAndIgnored) {
  StartIdle(Script({}));
  // The characters are 0 to 4, so 5 is just past the end and -1 just before the start. Both calls
  // index arrays by this number and must refuse it first, with one log line each.
  idle->StartIdleAction(5);
  idle->FinishOneCondition(-1, 1);
  EXPECT_EQ(log.CountContaining("IdleManager: no role"), 2u);
}

}  // namespace
