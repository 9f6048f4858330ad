// Test fixture for the idle speech bubbles: the idle scene with a 1080 x 1920 castle display on
// the interface canvas, an orthographic castle camera that is also the main camera, the
// bubble's template, and text ten units a character and thirty a line at font size 30.
#pragma once

#include <memory>
#include <string>

#include "IdleScene.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "core/ui/UiShapes.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/FixedWidthTextMeasurer.h"
#include "engine/ui/TextMeasurer.h"
#include "roles/BubbleManager.h"
#include "roles/IdleBubbleManager.h"
#include "roles/IdleDialogManager.h"

namespace testing_support {

class BubbleScene : public IdleScene {
 protected:
  BubbleScene()
      : previousMeasurer_(engine::TextMeasurer::Install(std::make_unique<engine::FixedWidthTextMeasurer>(1.0f / 3.0f, 1.0f))) {
    engine::Screen::SetResolution(1080, 1920);
    canvas = &game::UiShapes::RootCanvas("UI", 0);
    engine::RectTransform& ui = game::UiShapes::Rect("CastleUI", *canvas);
    game::UiShapes::Stretch(ui);
    display = &ui.gameObject().AddComponent<game::CastleSceneUIManager>();
    auto& camObject = engine::GameObject::Create("Main Camera");
    camObject.SetTag("MainCamera");
    cam = &camObject.AddComponent<engine::Camera>();
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.0f);
    auto& manager = camObject.AddComponent<game::Camera3DManager>();
    auto& control = engine::GameObject::Create("CameraControl").AddComponent<game::CameraControl>();
    control.camera3D = &manager;
    control.defaultCamera = cam;
    game::BubbleManager::RegisterPrefab();
  }
  ~BubbleScene() override { engine::TextMeasurer::Install(std::move(previousMeasurer_)); }

  void StartBubbles(const std::string& script = Script({})) {
    StartIdle(script);
    cam->transform().SetPosition({0, 0, -10});
    bubbles = game::IdleBubbleManager::Instance();
    dialogs = game::IdleDialogManager::Instance();
  }

  // Puts the character so that its head is at that screen point.
  void HeadAt(game::Role& who, engine::Vector3 screen) {
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
    world.y -= who.roleHeight;
    who.transform().SetPosition(world);
  }

  // A bubble of the template under the display, entered over the character.
  game::BubbleManager& Enter(game::Role& who, const std::string& text) {
    engine::GameObject* go = engine::Prefabs::Instantiate(game::BubbleManager::kPrefabPath, &display->transform());
    auto* bubble = go->GetComponent<game::BubbleManager>();
    bubble->Enter(&who, text);
    return *bubble;
  }

  // The bubble shown over that speaker, or null.
  game::BubbleManager* Shown(game::RoleType speaker) const {
    return bubbles->showBubbleArray[static_cast<int>(speaker)].bubble.get();
  }

  static engine::Vector2 Size(const engine::Component* c) { return game::BubbleManager::SizeOf(&c->transform()); }
  static engine::Vector2 Size(const engine::Transform& t) { return game::BubbleManager::SizeOf(&t); }

  // Steps whole frames for `seconds` of game time.
  static void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrameTime + 0.5f)); }

  engine::RectTransform* canvas = nullptr;
  game::CastleSceneUIManager* display = nullptr;
  engine::Camera* cam = nullptr;
  game::IdleBubbleManager* bubbles = nullptr;
  game::IdleDialogManager* dialogs = nullptr;

 private:
  std::unique_ptr<engine::ITextMeasurer> previousMeasurer_;
};

}  // namespace testing_support
