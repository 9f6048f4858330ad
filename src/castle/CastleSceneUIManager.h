// The castle scene's display and entry buttons; here only its presence, which pop-ups test
// before they open over the castle, and the hiding of its buttons and mask that dialogs ask for.
#pragma once

#include "dialogs/BaseUIManager.h"
#include "engine/Handle.h"

namespace game {

class CastleSceneUIManager : public BaseUIManager {
 public:
  // The display of the loaded castle scene; null in the other scenes.
  static CastleSceneUIManager* Instance() { return instance.get(); }

  // Slides away every button of the display (no buttons yet).
  void HideAllBtn();
  // Slides away the task and play group (no buttons yet).
  void HideTaskAndEnterGameBtn();
  // Lowers the display's input mask.
  void CancelMaskCastleUI();
  // Lets go of its bus handlers and listeners before a scene switch destroys it (none yet).
  void Destroy() {}

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<CastleSceneUIManager> instance;
};

}  // namespace game
