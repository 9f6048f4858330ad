// The scroll shortage dialog: the task costs more scrolls than the player holds; its play
// button leads to the level-start dialog.
#pragma once

#include <any>

#include "dialogs/BaseDialog.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class LackOfScrollDlg : public BaseDialog {
 public:
  static LackOfScrollDlg* Instance() { return instance.get(); }
  static void RegisterPrefab();

  // Beginner hint at the play button.
  engine::Handle<engine::GameObject> arrow;

  void Show(const std::any& obj) override;
  void BtnCloseClicked();
  void PlayBtnClicked();
  using BaseDialog::Close;
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  static engine::GameObject& Build(engine::Transform& parent);
  static inline engine::Handle<LackOfScrollDlg> instance;
};

}  // namespace game
