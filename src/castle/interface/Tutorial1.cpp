// The task button's tutorial: its template and its press.
#include "castle/interface/Tutorial1.h"

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "engine/objects/Prefabs.h"
#include "levelui/TutorialManager.h"

namespace game {

// Builds an overlay with a blocker, an arrow and a copy of the task button, and passes a press on
// the copy to CastleSceneUIManager, so the real button's action runs. Target gives the base
// overlay the real button to point at.
void Tutorial1::RegisterPrefab() {
  engine::Prefabs::Register(TutorialManager::TutorialPath(1), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& root = TutorialOverlay::Root("Tutorial1", parent);
    TutorialOverlay::Blocker(root);
    engine::Button& copy = TutorialOverlay::Copy(root, "taskBtn");
    engine::GameObject& arrow = TutorialOverlay::Arrow(root);
    auto& tutorial = root.gameObject().AddComponent<Tutorial1>();
    tutorial.taskBtn = &copy;
    tutorial.arrow = &arrow;
    copy.onClick.AddListener([handle = engine::Handle<Tutorial1>(&tutorial)] {
      if (Tutorial1* t = handle.get()) t->TaskBtnClick();
    });
    return root.gameObject();
  });
}

// Looks the button up afresh at each call and gives null while the castle display or its button is
// missing.
engine::RectTransform* Tutorial1::Target() {
  CastleSceneUIManager* display = CastleSceneUIManager::Instance();
  engine::Button* button = display != nullptr ? display->taskBtn.get() : nullptr;
  return button != nullptr ? dynamic_cast<engine::RectTransform*>(&button->transform()) : nullptr;
}

// The display's own action finishes the tutorial while it shows.
void Tutorial1::TaskBtnClick() {
  // Without a display the press does nothing.
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->TaskBtnClick();
}

}  // namespace game
