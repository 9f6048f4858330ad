// The level's display: camera size, level and move texts, target counters, the coin counter,
// the skill gauge, praise, and the tap that skips the bonus phase.
#include "levelui/GameSceneUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app/GlobalVariables.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "engine/audio/AudioLog.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Button.h"
#include "level/GameLogic/GameLogic.h"
#include "support/BoardFixture.h"
#include "support/GameSceneFixture.h"
#include "support/UiClicks.h"

namespace game {
namespace {

using Msg = MessageDispatcherType;

// Opens a small two-board level in the full game scene and compares what the display shows with
// the level data behind it. Apart from the plain camera size formula, the tests share one path: a
// fixture constructor stores the level and the tutorial progress, opens the scene and runs one
// frame, after which a test changes the data, sends a message or taps. Texts and gauge values
// follow at once, while slides, fades and praise need Step to run frames first. Counts of sounds
// and messages are totals, so a later check in the same test includes the earlier ones.
struct CameraCase {
  float height;
  float size;
};

TEST(GameSceneUIManagerCamera, SizeGrowsOneUnitPer195AboveADisplayOf720) {
  // The size is 3.8 up to a height of 720 and 3.8 + (height - 720) / 195 above it. For 2400 that
  // is 3.8 + 1680 / 195 = 12.4154; for 500 and 0 the lower bound of 3.8 holds.
  const CameraCase cases[] = {{2400.0f, 12.4154f}, {1280.0f, 6.6718f}, {720.0f, 3.8f}, {500.0f, 3.8f}, {0.0f, 3.8f}};
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_NEAR(GameSceneUIManager::CameraSize(c.height), c.size, 1e-4f);
  }
}

// A level of two small boards with two targets and a charging colour, its scene open.
class GameSceneDisplayBase : public testing_support::GameSceneFixture {
 protected:
  // Level and tutorial progress go in before the scene opens, because the display takes its first
  // state from them: with progress 0 the settings button stays off, with 3 it can be pressed.
  void Open(int32_t tutorialProgress) {
    LevelData level = testing_support::TestLevel({Board(), Board()});
    // Slots 0 and 2 are the open ones, and the display packs them into counters 1 and 2, so a
    // slot's index in the list is not the index of its counter.
    level.targetList.assign(LevelData::kTargetSlotCount, 0);
    level.targetList[0] = 3;
    level.targetList[2] = 5;
    level.move = 25;
    level.skillProbabilityList = {0, 0, 6, 0, 0, 0, 0};
    UseLevel(level, 12);
    UserDataManager::Instance().userData().tutorialProgress = tutorialProgress;
    OpenGameScene();
    Step(1, kDt);
  }
  static testing_support::TestBoard Board() {
    testing_support::TestBoard b;
    for (int r = 0; r < 5; ++r) {
      std::vector<int> row;
      // Gives 1 3 5 2 4 in the top row and 2 4 1 3 5 in the next. Neighbours in a row differ by 2
      // and in a column by 1, modulo 5, so no two equal pieces touch and the board starts without
      // a match.
      for (int c = 0; c < 5; ++c) row.push_back(1 + (r + 2 * c) % 5);
      b.rowsTopFirst.push_back(row);
    }
    return b;
  }
};

class GameSceneDisplay : public GameSceneDisplayBase {
 protected:
  GameSceneDisplay() { Open(0); }
};

class GameSceneDisplayAfterTutorial : public GameSceneDisplayBase {
 protected:
  GameSceneDisplayAfterTutorial() { Open(3); }
};

TEST_F(GameSceneDisplay, ShowsTheLevelTheMovesAndACounterPerTarget) {
  EXPECT_EQ(display().levelText->text(), "Lv.12");
  EXPECT_TRUE(display().levelText->gameObject().activeSelf());
  EXPECT_EQ(display().moveText->text(), "25");
  ASSERT_EQ(display().targetTextArray.size(), 4u);
  EXPECT_EQ(display().targetTextArray[1]->text(), "3");
  EXPECT_EQ(display().targetTextArray[2]->text(), "5");
  EXPECT_FALSE(display().targetGouArray[1]->activeSelf());
  ASSERT_TRUE(display().GoldText);
  EXPECT_EQ(display().GoldText->text(), "0");
  // A 1080 by 1920 screen scaled to a width of 720 is 1920 * 720 / 1080 = 1280 high. That gives a
  // size of 6.6718 and a matchRate of 6.6718 / 3.8, about 1.756.
  const float size = engine::Camera::main()->orthographicSize();
  EXPECT_NEAR(size, GameSceneUIManager::CameraSize(1920.0f * 720.0f / 1080.0f), 1e-4f);
  EXPECT_NEAR(display().matchRate, size / 3.8f, 1e-5f);
}

TEST_F(GameSceneDisplay, FlightsEndAtTheirOwnCounter) {
  // The end points are compared with each other and not with fixed numbers, so the layout may
  // shift as long as these relations hold.
  const engine::Vector3 first = display().GetCollectEndPos(1);
  const engine::Vector3 second = display().GetCollectEndPos(2);
  const engine::Vector3 gold = display().GetGoldEndPos();
  EXPECT_LT(second.x, first.x) << "counters stand side by side, the first on the right as Persian is read";
  EXPECT_GT(first.y, 0.0f) << "the targets are above the board";
  EXPECT_LT(gold.x, first.x) << "the coins are left of the targets";
  EXPECT_NE(first.x, display().GetSkillCollectEndPos().x);
}

// The bonus phase's moves fly from the move counter to the board: both in the board's world.
TEST_F(GameSceneDisplay, TheMoveCounterLiesInTheBoardsWorldWhereTheScreenShowsIt) {
  const engine::Camera& camera = *engine::Camera::main();
  const auto& counter = dynamic_cast<const engine::RectTransform&>(display().moveText->transform());
  const engine::Vector3 world = display().WorldPositionOf(counter);
  EXPECT_EQ(world.z, 0.0f);
  const float size = camera.orthographicSize();
  EXPECT_LT(std::abs(world.y - camera.transform().position().y), size) << "within the camera's view";
  EXPECT_GT(world.y, 0.0f) << "above the board";
  // Projecting the world point back must give the counter's own screen centre to within half a
  // pixel. This also covers x, which the checks above leave open.
  const engine::Vector3 shown = camera.WorldToScreenPoint(world);
  const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(counter);
  EXPECT_NEAR(shown.x, centre.x, 0.5f);
  EXPECT_NEAR(shown.y, centre.y, 0.5f);
}

TEST_F(GameSceneDisplay, ACounterGoingFromThreeToZeroTicksOnce) {
  // The count drops from 3 to 0 in one go, so the single tick belongs to the counter becoming done
  // and not to each piece. UpdateTargetNum returns true once no target is open.
  logic().levelData.targetList[0] = 0;
  EXPECT_FALSE(display().UpdateTargetNum()) << "the second target is open";
  EXPECT_TRUE(display().targetGouArray[1]->activeSelf());
  EXPECT_FALSE(display().targetTextArray[1]->gameObject().activeSelf());
  EXPECT_EQ(engine::AudioLog::CountPlays("collected_tick"), 1u);
  // A value below zero counts as done just like 0, and only the shown text is held at 0.
  logic().levelData.targetList[2] = -1;
  EXPECT_TRUE(display().UpdateTargetNum());
  EXPECT_EQ(display().targetTextArray[2]->text(), "0") << "never below 0";
  EXPECT_EQ(engine::AudioLog::CountPlays("collected_tick"), 2u);
  display().UpdateTargetNum();
  EXPECT_EQ(engine::AudioLog::CountPlays("collected_tick"), 2u) << "a done target ticks once";
}

TEST_F(GameSceneDisplay, TheGaugeKeepsWhatGoesPastTheTop) {
  // This local bus hides the fixture's member of the same name: messages go out through the local
  // one, and this->bus is the fixture's log of what was sent.
  MessageDispatcher& bus = MessageDispatcher::Instance();
  bus.SendMessage(Msg::AddSkillPower, 0.9f);
  // 0.9 + 0.3 = 1.2 passes the full gauge of 1, so ActiveSkill goes out once and 0.2 stays. The
  // next 0.3 makes 0.5, which must not send it again.
  bus.SendMessage(Msg::AddSkillPower, 0.3f);
  EXPECT_EQ(this->bus->FramesOf(Msg::ActiveSkill).size(), 1u);
  EXPECT_NEAR(display().powerValue, 0.2f, 1e-5f);
  bus.SendMessage(Msg::AddSkillPower, 0.3f);
  EXPECT_NEAR(display().powerValue, 0.5f, 1e-5f);
  EXPECT_EQ(this->bus->FramesOf(Msg::ActiveSkill).size(), 1u);
}

TEST_F(GameSceneDisplay, TheGaugeShowsForALevelWhoseColoursCharge) {
  EXPECT_FALSE(display().SkillRoot->activeSelf());
  // The gauge is hidden until this message, which decides from the level's list as it is at that
  // moment. The 6 shown is the list's one entry above zero; with seven zeros the same message
  // hides the gauge again.
  MessageDispatcher::Instance().SendMessage(Msg::InitSkillPanel);
  EXPECT_TRUE(display().SkillRoot->activeSelf());
  EXPECT_EQ(display().ElementNum->text(), "6");
  ASSERT_TRUE(display().PowerImage->sprite().has_value());
  EXPECT_EQ(display().PowerImage->sprite()->name, "lantiao");
  logic().levelData.skillProbabilityList.assign(7, 0);
  MessageDispatcher::Instance().SendMessage(Msg::InitSkillPanel);
  EXPECT_FALSE(display().SkillRoot->activeSelf());
}

TEST_F(GameSceneDisplay, PraiseShowsForOneAndAHalfSeconds) {
  MessageDispatcher::Instance().SendMessage(Msg::PingYu, 52);
  EXPECT_TRUE(display().PingYu->gameObject().activeSelf());
  EXPECT_EQ(engine::AudioLog::CountPlays("comment_all"), 1u);
  // A frame is 1/64 s, so 90 frames are 1.41 s and the praise still shows; ten more make 1.56 s,
  // just past its time.
  Step(90, kDt);
  EXPECT_TRUE(display().PingYu->gameObject().activeSelf());
  Step(10, kDt);
  EXPECT_FALSE(display().PingYu->gameObject().activeSelf());
}

TEST_F(GameSceneDisplay, ATapInTheBonusPhaseSkipsItOnceAndKeepsTheCoinsEarned) {
  // The skip sets the coins to the level's starting amount plus those collected, 900 + 150 = 1050.
  // Adding to the stored 1000 would give 1150 and count coins twice.
  UserDataManager::Instance().userData().coin = 1000;
  logic().initCoinsNum = 900;
  display().collectGoldNum = 150;
  display().SetisCanSkipFinish(true);
  EXPECT_TRUE(display().TapToSkip->activeSelf());
  Tap();
  // The second tap finds the skip already used: the coins stay at 1050 and GameEnd is not sent
  // again.
  Tap();
  EXPECT_EQ(UserDataManager::Instance().GetCoin(), 1050);
  EXPECT_EQ(bus->FramesOf(Msg::GameEnd).size(), 1u);
  EXPECT_TRUE(UpdateManager::Instance()->isPause);
  EXPECT_FALSE(display().TapToSkip->activeSelf());
}

TEST_F(GameSceneDisplay, TheLevelEndSlidesTheSidePanelsAway) {
  const float left = display().Left->localPosition().x;
  const float right = display().Right->localPosition().x;
  MessageDispatcher::Instance().SendMessage(Msg::GameEnd);
  // 40 frames are 0.63 s, enough for the whole 0.5 s slide, so both panels must stand exactly 300
  // from where they began.
  Step(40, kDt);
  EXPECT_NEAR(display().Left->localPosition().x, left - 300.0f, 1e-3f);
  EXPECT_NEAR(display().Right->localPosition().x, right + 300.0f, 1e-3f);
  EXPECT_FALSE(bus->FramesOf(Msg::PlayerCanPlay, false).empty());
}

// The win screen clears every running tween as it opens, 0.35 s into the 0.5 s slide.
TEST_F(GameSceneDisplay, TheSidePanelsLandClearOfTheScreenWhenTheWinScreenCutsTheirSlideShort) {
  const float left = display().Left->localPosition().x;
  const float right = display().Right->localPosition().x;
  MessageDispatcher::Instance().SendMessage(Msg::GameEnd);
  // After 21 frames, about 0.33 s, the panels are still on their way when ClearLoopData drops the
  // tweens. Two more frames must be enough to put them at the full distance.
  Step(21, kDt);
  UpdateManager::Instance()->ClearLoopData();
  Step(2, kDt);
  EXPECT_NEAR(display().Left->localPosition().x, left - 300.0f, 1e-3f);
  EXPECT_NEAR(display().Right->localPosition().x, right + 300.0f, 1e-3f);
  // No picture of the level and moves panel stays on the screen, not even a sliver.
  for (const engine::Image* image : display().Left->gameObject().GetComponentsInChildren<engine::Image>()) {
    // An image that is switched off or under an inactive object draws nothing, so its place does
    // not matter.
    if (!image->enabled() || !image->gameObject().activeInHierarchy()) continue;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&image->transform());
    ASSERT_NE(rect, nullptr);
    // Starts far to the left so that the first corner replaces it. Taking the largest x of the
    // corners gives the right edge whatever order they come in.
    float rightEdge = -1e9f;
    for (const engine::Vector3& corner : rect->GetWorldCorners()) rightEdge = std::max(rightEdge, corner.x);
    EXPECT_LE(rightEdge, 0.5f) << image->gameObject().name() << " still shows at the left edge";
  }
}

// The bonus phase fades the coin row in from transparent; it must come back as it was drawn,
// not darker.
TEST_F(GameSceneDisplay, TheCoinRowFadesBackInToItsOwnLook) {
  // The colours are copied before the fade, because the fade writes to the same images the
  // pointers lead to. Alpha then tells whether the fade reached its end, and red whether the
  // picture came back darker.
  std::vector<engine::Color> before;
  const auto images = display().GoldGrid->GetComponentsInChildren<engine::Image>();
  for (const engine::Image* image : images) before.push_back(image->color());
  display().ActiveCoinAndBookGrid(true);
  Step(70, kDt);
  ASSERT_EQ(images.size(), before.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i]->gameObject().name());
    EXPECT_NEAR(images[i]->color().a, before[i].a, 1e-3f);
    EXPECT_NEAR(images[i]->color().r, before[i].r, 1e-3f);
  }
}

TEST_F(GameSceneDisplayAfterTutorial, TheSettingsButtonOpensAndClosesThePanel) {
  // The target notice is closed first, and 60 frames let its closing finish before the button is
  // pressed.
  ASSERT_TRUE(StepUntilNoticeWaits());
  Tap();
  Step(60, kDt);
  EXPECT_FALSE(display().settingPanel->activeSelf());
  const auto* button = display().btnSetting->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->interactable());
  ASSERT_TRUE(testing_support::Click(*display().btnSetting->GetComponent<engine::Button>()));
  EXPECT_TRUE(display().settingPanel->activeSelf());
  // The same button works as a switch, so a second click must close the panel again.
  ASSERT_TRUE(testing_support::Click(*display().btnSetting->GetComponent<engine::Button>()));
  EXPECT_FALSE(display().settingPanel->activeSelf());
}

TEST_F(GameSceneDisplay, TheSettingsButtonWaitsForTheTutorial) {
  EXPECT_FALSE(display().btnSetting->GetComponent<engine::Button>()->interactable());
}

}  // namespace
}  // namespace game
