// The camera section: follow a character, or a place and size taken from the castle camera.
#pragma once

#include <string>
#include <vector>

#include "chapter/CDAction.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

class CDCamera : public engine::Component, public SingletonComponent<CDCamera> {
 public:
  static CDCamera* Instance() { return Current(); }
  static CDCamera* instance() { return Current(); }

  engine::Handle<engine::Text> cameraPos;
  engine::Handle<engine::Text> cameraSize;
  engine::Handle<engine::Toggle> followToggle;
  engine::Handle<engine::Dropdown> followTarget;
  engine::Handle<engine::InputField> tmInput;

  // The panel shows the action's section.
  void Load(CDAction& action);
  // Takes the castle camera's world position and orthographic size.
  void BtnRecClicked();
  // Stores a camera place and size as if the camera stood there.
  void Record(engine::Vector3 pos, float size);
  void OnTimeChange(const std::string& text);
  void OnFollowChange(bool on);
  void OnTargetChange(int option);

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
