// The start button's tutorial: its template and its press.
#include "levelui/Tutorial7.h"

#include "engine/objects/Prefabs.h"
#include "levelui/EnterGameDlg.h"
#include "levelui/TutorialManager.h"

namespace game {

// Builds the overlay over the start button and passes its press to the level-start dialog and then
// to TutorialManager. The template's listener holds a handle, so a press after the component is
// gone does nothing.
void Tutorial7::RegisterPrefab() {
  engine::Prefabs::Register(TutorialManager::TutorialPath(7), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& root = TutorialOverlay::Root("Tutorial7", parent);
    TutorialOverlay::Blocker(root);
    engine::Button& copy = TutorialOverlay::Copy(root, "startBtn");
    engine::GameObject& arrow = TutorialOverlay::Arrow(root);
    auto& tutorial = root.gameObject().AddComponent<Tutorial7>();
    tutorial.startBtn = &copy;
    tutorial.arrow = &arrow;
    copy.onClick.AddListener([handle = engine::Handle<Tutorial7>(&tutorial)] {
      if (Tutorial7* t = handle.get()) t->StartBtnClick();
    });
    return root.gameObject();
  });
}

// Null without the dialog or its start button; FollowTarget then leaves the copy and the arrow
// where they are.
engine::RectTransform* Tutorial7::Target() {
  EnterGameDlg* dialog = EnterGameDlg::Instance();
  engine::Button* start = dialog != nullptr ? dialog->startGameBtn.get() : nullptr;
  return start != nullptr ? dynamic_cast<engine::RectTransform*>(&start->transform()) : nullptr;
}

void Tutorial7::StartBtnClick() {
  if (EnterGameDlg* dialog = EnterGameDlg::Instance()) dialog->StartBtnClick();
  // Runs even when the dialog is gone, so the overlay still comes down and ShowingTutorial is
  // cleared.
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->FinishBoosterTutorial();
}

}  // namespace game
