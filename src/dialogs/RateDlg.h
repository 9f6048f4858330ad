// The prompt that asks for a store rating and opens the store's rating page.
#pragma once

#include "core/app/SingletonComponent.h"
#include "dialogs/RolePromptDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class RateDlg : public RolePromptDlg, public SingletonComponent<RateDlg> {
 public:
  static RateDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // Shown when the slide ends.
  engine::Handle<engine::GameObject> starImage;

  // Stores this version as rated and saves, then opens the store's rating page and closes,
  // giving the castle back.
  void BtnRateClick();

 protected:
  void Awake() override;
  engine::Handle<engine::GameObject> SlideIcon() const override { return starImage; }
};

}  // namespace game
