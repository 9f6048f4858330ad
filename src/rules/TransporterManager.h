// Scene hook of the conveyor belts; the level controller moves the belts from the level's paths.
#pragma once

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class TransporterManager : public engine::Component, public SingletonComponent<TransporterManager> {
 public:
  // The scene's hook; null before one has woken.
  static TransporterManager* Instance() { return Current(); }

  // The belts need nothing from here.
  void GetTransporterPathData();

 protected:
  void Awake() override;
};

}  // namespace game
