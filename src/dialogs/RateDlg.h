// The prompt that asks for a store rating and opens the store's rating page.
#pragma once

#include <any>

#include "dialogs/RolePromptDlg.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace game {

class RateDlg : public RolePromptDlg {
 public:
  static RateDlg* Instance() { return instance.get(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Shown when the slide ends.
  engine::Handle<engine::GameObject> starImage;

  void Show() override;
  // The base show with the animator switched off: the prompt's own slide replaces it.
  void Show(const std::any& obj) override;
  // Stores this version as rated and saves, then opens the store's rating page and closes,
  // giving the castle back.
  void BtnRateClick();
  // Closes and gives the castle back; nothing is stored.
  void BtnCloseClick();
  void PressEsc(MessageDispatcherType iMessageType, const std::any& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<RateDlg> instance;
};

}  // namespace game
