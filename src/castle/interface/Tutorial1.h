// The castle's first tutorial: points at the task button; its press opens the tasks.
#pragma once

#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "levelui/TutorialOverlay.h"

namespace game {

class Tutorial1 : public TutorialOverlay {
 public:
  engine::Handle<engine::Button> taskBtn;

  static void RegisterPrefab();
  void TaskBtnClick();

 protected:
  engine::RectTransform* Target() override;
  engine::Button* CopyButton() override { return taskBtn.get(); }
};

}  // namespace game
