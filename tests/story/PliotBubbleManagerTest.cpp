// The story bubble's place: over the speaker's head on the castle camera, kept inside the
// display and pushed off the corner button it would cover.
#include "story/PliotBubbleManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PlotScene.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/ui/UiShapes.h"
#include "engine/render/Camera.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "story/PlotDialogManager.h"

namespace {

using namespace testing_support;

class PliotBubbleManagerTest : public PlotScene {
 protected:
  PliotBubbleManagerTest() {
    engine::Screen::SetResolution(1080, 1920);
    cam = &AddCastleCamera("Main Camera");
    cam->gameObject().SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    canvas = &game::UiShapes::RootCanvas("UI", 0);
    StartPlot();
    StartRoles();
    game::PliotBubbleManager::RegisterPrefab();
    game::DialogConfigData line;
    line.roleType = static_cast<int32_t>(game::RoleType::Brena);
    game::PlotDialogManager::Instance()->currDialogData = line;
  }

  // Puts the speaker so that her head is at that screen point.
  void HeadAt(engine::Vector3 screen) {
    game::Role* brena = roles->roleDictionary.at(game::RoleType::Brena).get();
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
    world.y -= brena->roleHeight;
    brena->transform().SetPosition(world);
  }
  engine::Vector3 BubbleAt() {
    engine::GameObject* bubble = engine::Prefabs::Instantiate(game::PliotBubbleManager::kPrefabPath, canvas);
    Step();
    return bubble->transform().localPosition();
  }

  engine::Camera* cam = nullptr;
  engine::RectTransform* canvas = nullptr;
};

TEST_F(PliotBubbleManagerTest, SitsOverTheSpeakersHead) {
  HeadAt({540 + 108, 960 + 192, 0});
  const engine::Vector3 at = BubbleAt();
  EXPECT_NEAR(at.x, 108.0f, 0.5f);
  EXPECT_NEAR(at.y, 192.0f, 0.5f);
}

TEST_F(PliotBubbleManagerTest, IsOneDrawnSpeechBubblePicture) {
  engine::GameObject* bubble = engine::Prefabs::Instantiate(game::PliotBubbleManager::kPrefabPath, canvas);
  ASSERT_NE(bubble, nullptr);
  // One picture, the bubble itself: no plain box with a bar standing in for it.
  const std::vector<engine::Image*> images = bubble->GetComponentsInChildren<engine::Image>();
  ASSERT_EQ(images.size(), 1u);
  const std::optional<engine::SpriteRef>& picture = images[0]->sprite();
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->name, "plot_bubble");
  EXPECT_TRUE(picture->file.has_value()) << "the bubble is drawn as a generated shape";
  EXPECT_FALSE(images[0]->raycastTarget()) << "a tap through the bubble still ends the line";
}

TEST_F(PliotBubbleManagerTest, StaysInsideTheDisplay) {
  HeadAt({1070, 1910, 0});
  const engine::Vector3 at = BubbleAt();
  EXPECT_NEAR(at.x, 540.0f - game::PliotBubbleManager::kSize.x, 0.5f);
  EXPECT_NEAR(at.y, 960.0f - game::PliotBubbleManager::kSize.y, 0.5f);
}

struct Corner {
  const char* name;
  engine::Vector3 head;  // screen point
  engine::Vector3 expected;
};

class PliotBubbleCorner : public PliotBubbleManagerTest, public ::testing::WithParamInterface<Corner> {};

TEST_P(PliotBubbleCorner, ASpeakerByTheActiveTaskButtonIsPushedOffIt) {
  engine::RectTransform& task = game::UiShapes::Place("taskBtn", *canvas, {190, 190}, {-390, -790});
  castle->taskBtn = &task.gameObject().AddComponent<engine::Button>();
  HeadAt(GetParam().head);
  const engine::Vector3 at = BubbleAt();
  EXPECT_NEAR(at.x, GetParam().expected.x, 0.5f);
  EXPECT_NEAR(at.y, GetParam().expected.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, PliotBubbleCorner,
    ::testing::Values(
        // Far wider than high from the corner ("across"): lifted to the button's height.
        Corner{"Across", {50, 50, 0}, {-490, -790, 0}},
        // Higher than wide: moved beside it.
        Corner{"Upright", {50, 120, 0}, {-390, -840, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
