// The curtain switch on virtual time: the closing flag, the load behind the shut curtain, the
// displays torn down, the tips, the reveal, one switch at a time, and the plain loads.
#include "core/app/SceneTransManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/assets/AudioManager.h"
#include "core/ui/CurtainMotion.h"
#include "core/app/GlobalVariables.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/audio/AudioLog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "levelui/GameSceneUIManager.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace {

using engine::GameObject;
using game::GlobalVariables;
using game::SceneTransManager;
using game::SceneType;
using game::SwitchPhase;

// Frame time that adds up exactly in binary: 12 frames make the 1.5 s of closing.
constexpr float kDt = 0.125f;

// Builds a small game: four scenes with their displays, and a boot object with the services and
// the curtain overlay. A test asks for a switch, steps virtual time in frames of kDt, and reads
// the phase, the flags, the sound log and the list of loaded scenes. The manager's timings are
// measured in those frames, so the frame counts in the tests belong to kDt and must change with
// it.
class SceneTransManagerTest : public testing_support::EngineFixture {
 protected:
  SceneTransManagerTest() {
    GlobalVariables::Reset();
    engine::AudioLog::Clear();
    game::UserDataManager::Reset();
    game::UserData record;
    record.soundEnabled = true;
    game::UserDataManager::Instance().SetUserData(record);

    // Every scene has the display of its kind; "StartScene" has both, to see which go.
    for (const char* name : {"GameScene", "CastleScene", "LoadingScene", "StartScene"}) {
      // The capture turns the name into a std::string, so the comparisons below go by content.
      // With the const char* they would compare addresses.
      engine::SceneManager::RegisterScene(name, [name = std::string(name)](engine::Scene&) {
        GameObject::Create("Root_" + name);
        if (name == "GameScene" || name == "StartScene") {
          GameObject::Create("GameUI").AddComponent<game::GameSceneUIManager>();
        }
        if (name == "CastleScene" || name == "StartScene") {
          GameObject::Create("CastleUI").AddComponent<game::CastleSceneUIManager>();
        }
      });
    }
    // onLoaded is looked up at the time of the load, so a test can set it after this registration.
    // The name is recorded first, and loads is already up to date inside the hook.
    loadedToken = engine::SceneManager::AddSceneLoadedListener([this](engine::Scene& scene) {
      loads.push_back(scene.name());
      if (onLoaded) onLoaded(scene);
    });

    GameObject& boot = GameObject::Create("InitGame");
    boot.AddComponent<game::UpdateManager>();
    // The services and the overlay hang below this object, so keeping it keeps them all through
    // the scene loads.
    engine::Object::DontDestroyOnLoad(&boot);
    GameObject::Create("AudioManager", &boot.transform()).AddComponent<game::AudioManager>();
    GameObject::Create("Dialogs", &boot.transform()).AddComponent<game::DialogManagerTemp>();
    // The template has to be registered before the line below can instantiate it by its path.
    SceneTransManager::RegisterPrefab();
    overlay = engine::Prefabs::Instantiate(SceneTransManager::kPrefabPath, &boot.transform());
    engine::SceneManager::LoadScene("CastleScene");
    Step(1, kDt);  // the audio service applies the saved settings
    // Drops the load and the sounds of the set-up, so that the tests count only their own.
    loads.clear();
    engine::AudioLog::Clear();
  }
  ~SceneTransManagerTest() override {
    // The listener captures this fixture and must be gone before loads and onLoaded are destroyed.
    engine::SceneManager::RemoveSceneLoadedListener(loadedToken);
    GlobalVariables::Reset();
    game::UserDataManager::Reset();
  }

  SceneTransManager& scenes() const {
    SceneTransManager* manager = SceneTransManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  // How far the curtain covers the screen: 0 open, 1 shut.
  float CurtainClosed() const {
    // Starts at shut and keeps the smallest value, so the less closed half decides: halves at 1.0
    // and 0.4 give 0.4. A result of 1 means that no half leaves a gap.
    float closed = 1.0f;
    for (auto* half : scenes().BuLian->GetComponentsInChildren<game::CurtainMotion>()) {
      closed = std::min(closed, half->Closed());
    }
    return closed;
  }
  int ActiveTips() const {
    int active = 0;
    for (const auto& tip : scenes().EffectArray) active += tip->activeSelf() ? 1 : 0;
    return active;
  }
  // Rounds to the nearest whole frame: 0.375 s is 3 frames and 1.5 s is 12. The added half keeps a
  // quotient just below a whole number from losing a frame in the cast.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }

  testing_support::ScopedDataDir dataDir;
  GameObject* overlay = nullptr;
  std::vector<std::string> loads;
  std::function<void(engine::Scene&)> onLoaded;
  int loadedToken = 0;
};

TEST_F(SceneTransManagerTest, TheOverlayTemplateHoldsTheCurtainAndOneTipPerLoadingText) {
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(SceneTransManager::Instance(), overlay->GetComponent<SceneTransManager>());
  ASSERT_TRUE(scenes().BuLian);
  EXPECT_FALSE(scenes().BuLian->activeSelf());
  EXPECT_EQ(scenes().EffectArray.size(), 5u);
  EXPECT_EQ(ActiveTips(), 0);
  // The curtain is inactive at this point, as checked above, so inactive objects must be included
  // or the search could come back empty and the loop check nothing.
  for (auto* animation : scenes().BuLian->GetComponentsInChildren<engine::Animation>(engine::Inactive::Include)) {
    EXPECT_TRUE(animation->GetClip(SceneTransManager::kCurtainClose));
    EXPECT_TRUE(animation->GetClip(SceneTransManager::kCurtainOpen));
  }
}

TEST_F(SceneTransManagerTest, IsReadySwitchIsTrueForTheOneAndAHalfSecondsOfClosingOnly) {
  // Starts as true, so the later check passes only if the action really ran and saw the flag down.
  bool ranWhileReady = true;
  int runs = 0;
  scenes().ChangeSceneWithEffect([&] {
    ++runs;
    ranWhileReady = scenes().isReadySwitch;
  });
  EXPECT_TRUE(scenes().isReadySwitch);
  EXPECT_TRUE(GlobalVariables::IsMaskDialog) << "the dialogs are masked at once";
  EXPECT_TRUE(scenes().BuLian->activeSelf());
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_close"), 1u);

  Step(12, kDt);  // 1.5 s gathered, not yet seen
  EXPECT_TRUE(scenes().isReadySwitch);
  EXPECT_EQ(runs, 0);
  // The 13th frame is the first to see the full 1.5 s, and it lowers the flag and runs the action
  // together.
  Step(1, kDt);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ranWhileReady) << "the flag is down before the action runs";
  EXPECT_FALSE(scenes().isReadySwitch);
  // 2.5 s more, to show that the action is not repeated.
  Step(20, kDt);
  EXPECT_EQ(runs, 1);
}

TEST_F(SceneTransManagerTest, TheSceneIsActivatedOnlyBehindTheShutCurtainWhichThenOpens) {
  const float start = engine::Time::time();
  // Negative values mark that the load has not happened, so both checks below fail if the hook
  // never ran.
  float loadedAt = -1.0f;
  float closedAtLoad = -1.0f;
  onLoaded = [&](engine::Scene&) {
    loadedAt = engine::Time::time() - start;
    closedAtLoad = CurtainClosed();
  };
  // The usual pairing: the action runs once the curtain is shut and itself asks for the load. A
  // TransToSwitch made earlier, during the closing, would be refused.
  scenes().ChangeSceneWithEffect([&] { scenes().TransToSwitch(SceneType::GameScene); });
  StepSeconds(1.0f);
  EXPECT_GT(CurtainClosed(), 0.0f);
  EXPECT_LT(CurtainClosed(), 1.0f) << "still closing";
  // The limit of 100 frames is 12.5 s, far more than closing and loading need; it only stops a
  // hung switch from running on.
  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }, 100, kDt));

  EXPECT_EQ(loads, std::vector<std::string>{"GameScene"});
  EXPECT_GE(loadedAt, SceneTransManager::kCloseSeconds);
  EXPECT_FLOAT_EQ(closedAtLoad, 1.0f);
  EXPECT_EQ(GlobalVariables::targetScene, SceneType::GameScene);
  // The scene has just been activated, but the manager stays in Loading until its short wait
  // behind the curtain is over.
  EXPECT_EQ(scenes().phase(), SwitchPhase::Loading);

  // 0.3 s after the load the curtain starts to open; its sound 0.3 s into that; the mask
  // goes 1.0 s into it.
  StepSeconds(0.5f);
  // At 0.5 s after the load the opening has begun, at 0.3 s, but its sound is only due at 0.3 +
  // 0.3 = 0.6 s.
  EXPECT_EQ(scenes().phase(), SwitchPhase::Revealing);
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_open"), 0u);
  EXPECT_TRUE(GlobalVariables::IsMaskDialog);
  // Now 0.875 s after the load: past the sound at 0.6 s, but before the mask goes at 0.3 + 1.0 =
  // 1.3 s.
  StepSeconds(0.375f);
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_open"), 1u);
  EXPECT_TRUE(GlobalVariables::IsMaskDialog);
  // 1.875 s after the load, past all three marks, so the switch must be over.
  StepSeconds(1.0f);
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
  EXPECT_EQ(scenes().phase(), SwitchPhase::Idle);
  EXPECT_FLOAT_EQ(CurtainClosed(), 0.0f);
  EXPECT_TRUE(scenes().BuLian->activeSelf()) << "the curtain stays active once open";
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_open"), 1u);
  EXPECT_EQ(ActiveTips(), 0);
}

// One target scene and which of the two displays must still be alive after the first frame of its
// load.
struct TearDownCase {
  SceneType target;
  bool gameDisplayKept;
  bool castleDisplayKept;
};

class SceneTransTearDown : public SceneTransManagerTest, public ::testing::WithParamInterface<TearDownCase> {};

// StartScene has both displays, so each case can show which one is removed and which is kept. The
// switch is asked for directly, without closing the curtain first, so that the load begins at
// once.
TEST_P(SceneTransTearDown, OnlyTheTargetsOwnDisplaySurvivesTheStartOfTheLoad) {
  engine::SceneManager::LoadScene("StartScene");
  loads.clear();
  ASSERT_NE(game::GameSceneUIManager::Instance(), nullptr);
  ASSERT_NE(game::CastleSceneUIManager::Instance(), nullptr);
  scenes().TransToSwitch(GetParam().target);
  Step(1, kDt);  // destroyed at the end of the frame; the load needs three
  // The displays must be looked at before the new scene arrives, since activating it would replace
  // the old scene and hide what the switch itself removed.
  ASSERT_TRUE(loads.empty());
  EXPECT_EQ(game::GameSceneUIManager::Instance() != nullptr, GetParam().gameDisplayKept);
  EXPECT_EQ(game::CastleSceneUIManager::Instance() != nullptr, GetParam().castleDisplayKept);
}

// The first two targets keep the display of their own kind; LoadingScene has neither kind, so both
// must go.
INSTANTIATE_TEST_SUITE_P(Targets, SceneTransTearDown,
                         ::testing::Values(TearDownCase{SceneType::CastleScene, false, true},
                                           TearDownCase{SceneType::GameScene, true, false},
                                           TearDownCase{SceneType::LoadingScene, false, false}));

TEST_F(SceneTransManagerTest, OneTipShowsInTheFirstFramePastHalfASecondAndHideTipHidesEveryTip) {
  scenes().ChangeSceneWithEffect([] {});
  Step(4, kDt);  // exactly 0.5 s: not past it
  EXPECT_EQ(ActiveTips(), 0);
  // The fifth frame brings the time to 0.625 s, the first value above 0.5.
  Step(1, kDt);
  EXPECT_EQ(ActiveTips(), 1);
  // 11 frames in all, 1.375 s, which is still within the closing. The condition for the tip holds
  // in all these frames, yet no second tip may appear.
  Step(6, kDt);
  EXPECT_EQ(ActiveTips(), 1) << "shown once";

  // Two tips are switched on by hand. One of them may be the tip already showing, so the count is
  // 2 or 3 and is only checked for at least 2.
  scenes().EffectArray[0]->SetActive(true);
  scenes().EffectArray[4]->SetActive(true);
  ASSERT_GE(ActiveTips(), 2);
  scenes().HideTip();
  Step(1, kDt);
  EXPECT_GE(ActiveTips(), 2) << "they fade for a quarter second";
  EXPECT_LT(scenes().EffectArray[0]->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  // Three frames since HideTip are 0.375 s, past the quarter second of fading, and the tips are
  // then inactive and not merely transparent.
  Step(2, kDt);
  EXPECT_EQ(ActiveTips(), 0);
}

TEST_F(SceneTransManagerTest, OverlappingRequestsLeaveOneSwitch) {
  int secondRuns = 0;
  scenes().ChangeSceneWithEffect([&] { scenes().TransToSwitch(SceneType::GameScene); });
  // 0.5 s of the 1.5 s closing, so the first switch is under way but has not loaded anything.
  StepSeconds(0.5f);
  scenes().ChangeSceneWithEffect([&] { ++secondRuns; });
  // All three ways to ask for a scene are refused while one switch runs, which gives the three log
  // entries counted below. A refused request must not play the closing sound again either.
  scenes().TransToSwitch(SceneType::LoadingScene);
  scenes().TransTo(SceneType::LoadingScene);
  EXPECT_EQ(log.CountContaining("ignored, a scene switch is already under way"), 3u);
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_close"), 1u);

  ASSERT_TRUE(StepUntil([&] { return !loads.empty(); }, 100, kDt));
  // The fourth refusal, in the Loading phase; the fifth follows while the curtain opens. The
  // refusal thus covers the whole switch, not just the closing.
  scenes().ChangeSceneWithEffect([&] { ++secondRuns; });  // while loading
  ASSERT_TRUE(StepUntil([&] { return scenes().phase() == SwitchPhase::Revealing; }, 100, kDt));
  scenes().TransToSwitch(SceneType::CastleScene);  // while opening
  ASSERT_TRUE(StepUntil([&] { return scenes().phase() == SwitchPhase::Idle; }, 100, kDt));
  // Gives a request that had been queued instead of dropped the time to show up.
  StepSeconds(3.0f);

  EXPECT_EQ(loads, std::vector<std::string>{"GameScene"});
  EXPECT_EQ(secondRuns, 0);
  EXPECT_EQ(log.CountContaining("ignored, a scene switch is already under way"), 5u);
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);

  // Once it is over the next switch goes through.
  scenes().ChangeSceneWithEffect([&] { scenes().TransToSwitch(SceneType::CastleScene); });
  ASSERT_TRUE(StepUntil([&] { return loads.size() == 2; }, 100, kDt));
  EXPECT_EQ(loads.back(), "CastleScene");
}

// With no action nobody would ask for a load, so the manager goes from closing straight to
// revealing. Otherwise the mask would stay up and block the dialogs.
TEST_F(SceneTransManagerTest, ANullActionOpensTheCurtainAgainAndLiftsTheMask) {
  scenes().ChangeSceneWithEffect(nullptr);
  // 12 frames gather the 1.5 s and the 13th acts on them.
  Step(13, kDt);
  EXPECT_FALSE(scenes().isReadySwitch);
  EXPECT_EQ(scenes().phase(), SwitchPhase::Revealing);
  // Covers the 1.0 s after which the mask goes.
  StepSeconds(1.5f);
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
  EXPECT_FLOAT_EQ(CurtainClosed(), 0.0f);
  EXPECT_EQ(engine::AudioLog::CountPlays("curtain_open"), 1u);
  EXPECT_EQ(ActiveTips(), 0);
  EXPECT_EQ(scenes().phase(), SwitchPhase::Idle);
  EXPECT_TRUE(loads.empty());
}

// An empty action differs from a null one: the manager ran it and cannot tell that no load will
// follow, so it leaves the curtain shut. It does return to Idle, and a later TransToSwitch loads
// its scene and opens the curtain.
TEST_F(SceneTransManagerTest, AnActionThatLoadsNothingLeavesTheCurtainShutAndTheNextSwitchFree) {
  scenes().ChangeSceneWithEffect([] {});
  StepSeconds(3.0f);
  EXPECT_FLOAT_EQ(CurtainClosed(), 1.0f);
  EXPECT_EQ(scenes().phase(), SwitchPhase::Idle);
  // Accepted without a new ChangeSceneWithEffect, because the phase is Idle and the curtain is
  // already shut.
  scenes().TransToSwitch(SceneType::GameScene);
  ASSERT_TRUE(StepUntil([&] { return scenes().phase() == SwitchPhase::Idle; }, 100, kDt));
  EXPECT_EQ(loads, std::vector<std::string>{"GameScene"});
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
}

// LogoScene is not among the scenes the fixture registers, so the load fails and no scene-loaded
// event comes. The switch must still reach Idle, or the player would be left behind a shut curtain
// with the dialogs masked.
TEST_F(SceneTransManagerTest, AnUnknownSceneStillOpensTheCurtain) {
  scenes().ChangeSceneWithEffect([&] { scenes().TransToSwitch(SceneType::LogoScene); });
  ASSERT_TRUE(StepUntil([&] { return scenes().phase() == SwitchPhase::Idle; }, 100, kDt));
  EXPECT_TRUE(log.Contains("'LogoScene' couldn't be loaded"));
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
  EXPECT_FLOAT_EQ(CurtainClosed(), 0.0f);
}

// TransTo is the plain load: it holds isReadySwitch through the load, where the curtain switch
// lowers the flag before its action asks for one.
TEST_F(SceneTransManagerTest, TransToHoldsTheFlagUntilTheLoadIsDoneWithoutCurtainOrSound) {
  // Starts as false, so it becomes true only if the hook ran while the flag was still up.
  bool readyAtLoad = false;
  onLoaded = [&](engine::Scene&) { readyAtLoad = scenes().isReadySwitch; };
  scenes().TransTo(SceneType::LoadingScene);
  EXPECT_TRUE(scenes().isReadySwitch);
  ASSERT_TRUE(StepUntil([&] { return !scenes().isReadySwitch; }, 100, kDt));
  EXPECT_EQ(loads, std::vector<std::string>{"LoadingScene"});
  EXPECT_TRUE(readyAtLoad);
  // GameScene is the value from the fixture's Reset; unlike TransToSwitch, this load does not
  // record its target.
  EXPECT_EQ(GlobalVariables::targetScene, SceneType::GameScene) << "untouched";
  EXPECT_FALSE(scenes().BuLian->activeSelf());
  EXPECT_FALSE(GlobalVariables::IsMaskDialog);
  EXPECT_TRUE(engine::AudioLog::Events().empty());
  EXPECT_EQ(scenes().phase(), SwitchPhase::Idle);
}

}  // namespace
