// The first task row's tutorial: its template and its press.
#include "castle/interface/Tutorial2.h"

#include "castle/interface/TaskPanelManager.h"
#include "engine/objects/Prefabs.h"
#include "levelui/TutorialManager.h"

namespace game {

// Builds an overlay with a blocker, an arrow and a copy of the start button, and sends a press on
// the copy to the first task row. Start picks that row from TaskPanelManager's list, and both
// Target and the press then use it.
void Tutorial2::RegisterPrefab() {
  engine::Prefabs::Register(TutorialManager::TutorialPath(2), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& root = TutorialOverlay::Root("Tutorial2", parent);
    TutorialOverlay::Blocker(root);
    engine::Button& copy = TutorialOverlay::Copy(root, "doTaskBtn");
    engine::GameObject& arrow = TutorialOverlay::Arrow(root);
    auto& tutorial = root.gameObject().AddComponent<Tutorial2>();
    tutorial.doTaskBtn = &copy;
    tutorial.arrow = &arrow;
    copy.onClick.AddListener([handle = engine::Handle<Tutorial2>(&tutorial)] {
      if (Tutorial2* t = handle.get()) t->DoTaskBtnClick();
    });
    return root.gameObject();
  });
}

void Tutorial2::Start() {
  const TaskPanelManager* panel = TaskPanelManager::Instance();
  // Chosen before the base Start, so Target already has its row if the base asks for it. An empty
  // list leaves the handle empty.
  if (panel != nullptr && !panel->taskSonPanelList.empty()) row = panel->taskSonPanelList.front();
  TutorialOverlay::Start();
}

engine::RectTransform* Tutorial2::Target() {
  // Gives null when there is no row or it has no button.
  TaskSonPanel* first = row.get();
  engine::Button* button = first != nullptr ? first->doTaskBtn.get() : nullptr;
  return button != nullptr ? dynamic_cast<engine::RectTransform*>(&button->transform()) : nullptr;
}

// The row's start finishes the tutorial while it shows.
void Tutorial2::DoTaskBtnClick() {
  // Goes through the row's own scroll check, so a shortage opens the shortage dialog here too.
  if (TaskSonPanel* first = row.get()) first->TaskBtnClick();
}

}  // namespace game
