// The start button's tutorial after a booster tutorial: its press starts the level and records
// the booster tutorial as seen.
#pragma once

#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "levelui/TutorialOverlay.h"

namespace game {

class Tutorial7 : public TutorialOverlay {
 public:
  engine::Handle<engine::Button> startBtn;

  static void RegisterPrefab();
  void StartBtnClick();

 protected:
  engine::RectTransform* Target() override;
  engine::Button* CopyButton() override { return startBtn.get(); }
};

}  // namespace game
