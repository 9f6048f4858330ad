// The idle speech bubble on virtual time with fixed text metrics: its size for short and long
// text, its place over the head inside the display and off the display's buttons, and where its
// arrow sits and points.
#include "roles/BubbleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BubbleScene.h"
#include "core/text/TextLabel.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

using game::RoleType;
using namespace testing_support;

class BubbleManagerTest : public BubbleScene {
 protected:
  BubbleManagerTest() { StartBubbles(); }
  game::Role& John() const { return *role(RoleType::John); }
};

constexpr float kNear = 0.01f;

void ExpectSize(engine::Vector2 actual, engine::Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kNear) << what;
  EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

struct Sizing {
  const char* name;
  std::string text;
  // The frame after Enter: text, bubble and body.
  engine::Vector2 text1, bubble1, body1;
  // The frame after that.
  engine::Vector2 bubble2, body2;
};

class BubbleSizing : public BubbleManagerTest, public ::testing::WithParamInterface<Sizing> {};

TEST_P(BubbleSizing, FitsItsTextUpToTheMaximumWidthOverTwoFrames) {
  HeadAt(John(), {540, 960, 0});
  game::BubbleManager& bubble = Enter(John(), GetParam().text);
  EXPECT_EQ(bubble.maxWidth, 320.0f);
  Step();
  ExpectSize(Size(bubble.contentText.get()), GetParam().text1, "text");
  ExpectSize(Size(&bubble), GetParam().bubble1, "bubble");
  ExpectSize(Size(bubble.textImag.get()), GetParam().body1, "body");
  Step();
  ExpectSize(Size(&bubble), GetParam().bubble2, "bubble");
  ExpectSize(Size(bubble.textImag.get()), GetParam().body2, "body");
  Step(5);
  ExpectSize(Size(&bubble), GetParam().bubble2, "bubble, settled");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BubbleSizing,
    ::testing::Values(
        // 100 wide at font size 30: one line of 32, the bubble (100 / 320 + 1) x 32 + 30 tall.
        Sizing{"Short", "aaaaaaaaaa", {100, 40}, {120, 72}, {120, 43}, {120, 72}, {120, 43}},
        // 790 wide: first guessed at (790 / 320 + 1) lines of 32, then the three wrapped lines
        // of 30 plus 30.
        Sizing{"Long", "aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa",
               {320, 111}, {340, 141}, {340, 114}, {340, 120}, {340, 93}}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Btn { None, TaskActive, TaskInactive, Bank };

struct Placement {
  const char* name;
  engine::Vector3 head;  // screen point
  Btn button;
  engine::Vector2 bubble;
  engine::Vector2 arrow;
  engine::Vector3 arrowTurn;
};

class BubblePlacement : public BubbleManagerTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(BubblePlacement, StaysInsideTheDisplayOffItsButtonsWithItsArrowAtTheHead) {
  engine::Transform& ui = display->transform();
  if (GetParam().button == Btn::TaskActive || GetParam().button == Btn::TaskInactive) {
    engine::RectTransform& task = game::UiShapes::Place("taskBtn", ui, {190, 190}, {-390, -790});
    display->taskBtn = &task.gameObject().AddComponent<engine::Button>();
    task.gameObject().SetActive(GetParam().button == Btn::TaskActive);
  } else if (GetParam().button == Btn::Bank) {
    engine::RectTransform& bank = game::UiShapes::Place("BankBtn", ui, {190, 190}, {390, 700});
    display->BankBtn = &bank.gameObject().AddComponent<engine::Button>();
  }
  HeadAt(John(), GetParam().head);
  game::BubbleManager& bubble = Enter(John(), "aaaaaaaaaa");
  // Sized to (120, 72) with a body 43 tall and the arrow 26 by 27.
  Step(3);
  const engine::Vector3 at = bubble.transform().localPosition();
  EXPECT_NEAR(at.x, GetParam().bubble.x, 0.5f);
  EXPECT_NEAR(at.y, GetParam().bubble.y, 0.5f);
  const engine::Transform& arrow = bubble.arrowImg->transform();
  EXPECT_NEAR(arrow.localPosition().x, GetParam().arrow.x, 0.5f);
  EXPECT_NEAR(arrow.localPosition().y, GetParam().arrow.y, 0.5f);
  EXPECT_NEAR(engine::Quaternion::Angle(arrow.localRotation(), engine::Quaternion::Euler(GetParam().arrowTurn)), 0.0f,
              0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, BubblePlacement,
    ::testing::Values(
        Placement{"OverTheHead", {640, 1060, 0}, Btn::None, {100, 100}, {15, 0}, {0, 0, 0}},
        // Pushed 40 left of the head: the arrow stays under it.
        Placement{"PushedLeftALittle", {1000, 1060, 0}, Btn::None, {420, 100}, {40, 0}, {0, 0, 0}},
        // Right of the right edge: the bubble's right edge on it, the arrow as far right as it
        // goes (120 - 15 - 26), turned about.
        Placement{"RightOfTheDisplay", {1280, 1060, 0}, Btn::None, {420, 100}, {79, 0}, {0, 180, 0}},
        // Above the top by less than the body's height: the arrow stays below.
        Placement{"JustAboveTheTop", {590, 1868, 0}, Btn::None, {50, 888}, {15, 0}, {0, 0, 0}},
        // Pushed down by more than the body's height: the arrow on top (43 + 2 x 27), upside down.
        Placement{"AboveTheTop", {590, 2020, 0}, Btn::None, {50, 888}, {15, 97}, {0, 180, 180}},
        Placement{"AboveAndRight", {1280, 2020, 0}, Btn::None, {420, 888}, {79, 97}, {0, 0, 180}},
        // Lower left of the task button, far wider than high from the corner: up to its height.
        Placement{"TaskAcross", {50, 50, 0}, Btn::TaskActive, {-490, -790}, {15, 0}, {0, 0, 0}},
        // Higher than wide: right to its x.
        Placement{"TaskUpright", {50, 120, 0}, Btn::TaskActive, {-390, -840}, {15, 0}, {0, 0, 0}},
        Placement{"TaskInactive", {50, 50, 0}, Btn::TaskInactive, {-490, -910}, {15, 0}, {0, 0, 0}},
        // The bank button, upper right: down below it, or left of it.
        Placement{"BankAcross", {1040, 1700, 0}, Btn::Bank, {420, 628}, {79, 97}, {0, 0, 180}},
        Placement{"BankUpright", {1000, 1800, 0}, Btn::Bank, {270, 840}, {79, 0}, {0, 180, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BubbleManagerTest, FollowsItsSpeakerAsTheCameraPans) {
  HeadAt(John(), {640, 1060, 0});
  game::BubbleManager& bubble = Enter(John(), "aaaaaaaaaa");
  Step(3);
  EXPECT_NEAR(bubble.transform().localPosition().x, 100.0f, 0.5f);
  const float unit = 1920.0f / (2 * cam->orthographicSize());
  cam->transform().SetPosition({1, 0, -10});
  Step();
  EXPECT_NEAR(bubble.transform().localPosition().x, 100.0f - unit, 0.5f);
  John().transform().SetPosition(John().transform().position() + engine::Vector3{0, 0.5f, 0});
  Step();
  EXPECT_NEAR(bubble.transform().localPosition().y, 100.0f + unit / 2, 0.5f);
}

TEST_F(BubbleManagerTest, IsDrawnUnderTheDisplaysButtonsOnTheInterfaceLayerAndTakesNoTouches) {
  game::UiShapes::Place("taskBtn", display->transform(), {190, 190}, {-390, -790});
  game::BubbleManager& bubble = Enter(John(), "aaaaaaaaaa");
  EXPECT_EQ(bubble.transform().GetSiblingIndex(), 0);
  ASSERT_NE(bubble.GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(bubble.GetComponent<engine::Canvas>()->sortingLayerName(), "UI");
  EXPECT_FALSE(bubble.GetComponent<engine::Canvas>()->overrideSorting());
  const std::vector<engine::Graphic*> graphics = bubble.GetComponentsInChildren<engine::Graphic>();
  EXPECT_GE(graphics.size(), 3u);
  for (const engine::Graphic* graphic : graphics) {
    EXPECT_FALSE(graphic->raycastTarget()) << graphic->gameObject().name();
  }
  EXPECT_EQ(bubble.contentText->rawText(), "aaaaaaaaaa");
  EXPECT_NEAR(bubble.roleHeight, John().roleHeight, 1e-6f);
}

TEST_F(BubbleManagerTest, ABubbleWhoseCharacterIsGoneStopsMovingAndStillReportsItsRoleType) {
  HeadAt(John(), {640, 1060, 0});
  game::BubbleManager& bubble = Enter(John(), "aaaaaaaaaa");
  Step(3);
  engine::Object::Destroy(&John().gameObject());
  Step();
  const engine::Vector3 before = bubble.transform().localPosition();
  cam->transform().SetPosition({1, 1, -10});
  Step(2);
  EXPECT_EQ(bubble.transform().localPosition().x, before.x);
  EXPECT_EQ(bubble.transform().localPosition().y, before.y);
  EXPECT_EQ(bubble.speaker(), RoleType::John);
}

}  // namespace
