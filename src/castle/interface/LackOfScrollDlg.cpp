// The scroll shortage dialog.
#include "castle/interface/LackOfScrollDlg.h"

#include "castle/interface/TaskPanelManager.h"
#include "core/types/DialogType.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"

namespace game {

void LackOfScrollDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::LackOfScrollDlg), &LackOfScrollDlg::Build);
}

engine::GameObject& LackOfScrollDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::LackOfScrollDlg);
  LackOfScrollDlg& dialog = look.AddDialog<LackOfScrollDlg>();
  DialogLook::Localize(look.title(), "LackOfScrollDlg_Title");
  DialogLook::Localize(look.AddText(""), "LackOfScrollDlg_Content");
  // Each listener holds a handle and tests it, so a click after the dialog is gone does nothing.
  const engine::Handle<LackOfScrollDlg> handle(dialog);
  engine::Button& play = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(play), "LackOfScrollDlg_Play");
  play.onClick.AddListener([handle] {
    if (handle) handle->PlayBtnClicked();
  });
  engine::GameObject& hint = engine::GameObject::Create("arrow", &play.transform());
  // Stays hidden until Show decides from the player record.
  hint.SetActive(false);
  dialog.arrow = &hint;
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClicked();
  });
  return look.root();
}

void LackOfScrollDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void LackOfScrollDlg::Show(const std::any& obj) {
  const UserData& record = UserDataManager::Instance().userData();
  // Decided afresh at each showing: tutorialProgress 6 with level 5 shows the arrow, while
  // progress 5 or level 6 hides it. It is set before the base shows the dialog.
  if (arrow) arrow->SetActive(record.tutorialProgress > 5 && record.level < 6);
  BaseDialog::Show(obj);
}

void LackOfScrollDlg::BtnCloseClicked() {
  // Both button handlers call the task panel's ShowArrow before leaving; without a panel that step
  // is skipped.
  if (TaskPanelManager* panel = TaskPanelManager::Instance()) panel->ShowArrow();
  Close(true);
}

void LackOfScrollDlg::Close(bool isAnim) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::LackOfScrollDlg, isAnim, true);
  }
}

void LackOfScrollDlg::PlayBtnClicked() {
  if (TaskPanelManager* panel = TaskPanelManager::Instance()) panel->ShowArrow();
  if (arrow) arrow->SetActive(false);
  // Close is not called on this path: ShowDialogAndPopAll is left to deal with the dialogs already
  // open.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialogAndPopAll(DialogType::EnterGameDlg, {});
  }
}

}  // namespace game
