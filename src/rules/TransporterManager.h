// Scene hook of the conveyor belts; the level controller moves the belts from the level's paths.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

class TransporterManager : public engine::Component {
 public:
  // The scene's hook; null before one has woken.
  static TransporterManager* Instance() { return _instance.get(); }

  // The belts need nothing from here.
  void GetTransporterPathData();

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<TransporterManager> _instance;
};

}  // namespace game
