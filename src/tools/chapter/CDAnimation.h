// A chooser of animation kinds left in the tool's scene; it does nothing.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Dropdown.h"

namespace game {

class CDAnimation : public engine::Component, public SingletonComponent<CDAnimation> {
 public:
  static CDAnimation* Instance() { return Current(); }
  static CDAnimation* instance() { return Current(); }

  engine::Handle<engine::Dropdown> animType;

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
