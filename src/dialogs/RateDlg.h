// The prompt that asks for a store rating and opens the store's rating page.
#pragma once

#include "dialogs/RolePromptDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class RateDlg : public RolePromptDlg {
 public:
  static RateDlg* Instance() { return instance.get(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Shown when the slide ends.
  engine::Handle<engine::GameObject> starImage;

  // Stores this version as rated and saves, then opens the store's rating page and closes,
  // giving the castle back.
  void BtnRateClick();

 protected:
  void Awake() override;
  engine::Handle<engine::GameObject> SlideIcon() const override { return starImage; }

 private:
  static inline engine::Handle<RateDlg> instance;
};

}  // namespace game
