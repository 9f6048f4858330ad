// The booster tutorials' templates and their press.
#include "levelui/Tutorial4.h"

#include <string>

#include "engine/objects/Prefabs.h"
#include "levelui/EnterGameDlg.h"
#include "levelui/TutorialManager.h"

namespace game {

namespace {

// Builds one overlay template per booster and passes a press on its copied button to the
// level-start dialog. The three kinds share this builder and differ only in Booster(), which
// selects both the control to follow and the click handler to run. After the press TutorialManager
// swaps the overlay for the start button's.
template <typename Kind>
void Register(int number) {
  engine::Prefabs::Register(TutorialManager::TutorialPath(number), [number](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& root = TutorialOverlay::Root("Tutorial" + std::to_string(number), parent);
    TutorialOverlay::Blocker(root);
    engine::Button& copy = TutorialOverlay::Copy(root, "boosterBtn");
    engine::GameObject& arrow = TutorialOverlay::Arrow(root);
    auto& tutorial = root.gameObject().AddComponent<Kind>();
    tutorial.boosterBtn = &copy;
    tutorial.arrow = &arrow;
    copy.onClick.AddListener([handle = engine::Handle<Tutorial4>(&tutorial)] {
      if (Tutorial4* t = handle.get()) t->BoosterBtnClick();
    });
    return root.gameObject();
  });
}

}  // namespace

void Tutorial4::RegisterPrefabs() {
  Register<Tutorial4>(4);
  Register<Tutorial5>(5);
  Register<Tutorial6>(6);
}

// Slot names count from one: Booster() 1 looks for "Item2" and then for "ItemBtn" inside it. Null
// leaves the copy where it is.
engine::RectTransform* Tutorial4::Target() {
  EnterGameDlg* dialog = EnterGameDlg::Instance();
  if (dialog == nullptr) return nullptr;
  engine::RectTransform* slot = FindRect(dialog->transform(), "Item" + std::to_string(Booster() + 1));
  return slot != nullptr ? FindRect(*slot, "ItemBtn") : nullptr;
}

void Tutorial4::BoosterBtnClick() {
  if (EnterGameDlg* dialog = EnterGameDlg::Instance()) {
    if (Booster() == 0) dialog->FirstBtnClick();
    if (Booster() == 1) dialog->SecondBtnClick();
    if (Booster() == 2) dialog->ThirdBtnClick();
  }
  // Comes last because it detaches this overlay from the manager and destroys it.
  if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->ShowEnterGameBtnMask();
}

}  // namespace game
