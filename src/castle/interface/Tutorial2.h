// The castle's second tutorial: points at the first task row's start button; its press starts
// that task.
#pragma once

#include "castle/interface/TaskSonPanel.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "levelui/TutorialOverlay.h"

namespace game {

class Tutorial2 : public TutorialOverlay {
 public:
  engine::Handle<engine::Button> doTaskBtn;

  static void RegisterPrefab();
  void DoTaskBtnClick();

 protected:
  void Start() override;
  engine::RectTransform* Target() override;
  engine::Button* CopyButton() override { return doTaskBtn.get(); }

 private:
  // The first row when the overlay started.
  engine::Handle<TaskSonPanel> row;
};

}  // namespace game
