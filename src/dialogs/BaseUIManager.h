// Base of a scene's interface display: it moves itself under the scene's "UI" object when it
// wakes and can be shown and hidden as a whole.
#pragma once

#include "dialogs/BaseUI.h"

namespace game {

class BaseUIManager : public BaseUI {
 public:
  virtual void ShowUI();
  virtual void HideUI();

 protected:
  // Under "UI" when the scene has it, at scale 1 and local position (0, 0, 1), active, with the
  // click sound on every button.
  void Awake() override;
  // The sounds were added on waking.
  void Start() override {}
};

}  // namespace game
