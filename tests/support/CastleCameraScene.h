// Test scene of the castle camera: a portrait screen, an orthographic camera with the camera
// manager, the facade on its own object, and a fresh data folder for the saved position.
#pragma once

#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraHooks.h"
#include "core/record/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/objects/Transform.h"
#include "support/EngineFixture.h"
#include "support/ScopedDataDir.h"

namespace testing_support {

class CastleCameraScene : public EngineFixture {
 protected:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  CastleCameraScene() {
    game::UserDataManager::Reset();
    game::CameraHooks::Reset();
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::Input::SetTouchSupported(true);
    auto& camObject = engine::GameObject::Create("CastleCamera");
    camera = &camObject.AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    manager = &camObject.AddComponent<game::Camera3DManager>();
    control = &engine::GameObject::Create("CameraControl").AddComponent<game::CameraControl>();
    control->camera3D = manager;
    control->defaultCamera = camera;
    // A player past the tutorials, so the saved place is used.
    game::UserDataManager::Instance().userData().tutorialProgress = 10;
    game::UserDataManager::Instance().userData().cameraSavePositioin = game::PositionInfo{0, 0, -10};
  }
  ~CastleCameraScene() override {
    game::CameraHooks::Reset();
    engine::Runtime::Reset(engine::ClockSource::Virtual);
    game::UserDataManager::Reset();
  }

  engine::Vector3 Position() const { return manager->transform().position(); }
  float Size() const { return camera->orthographicSize(); }

  ScopedDataDir dataDir;
  engine::Camera* camera = nullptr;
  game::Camera3DManager* manager = nullptr;
  game::CameraControl* control = nullptr;
};

}  // namespace testing_support
