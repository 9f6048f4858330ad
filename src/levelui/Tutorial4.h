// The booster tutorials of the level-start dialog: Tutorial4, Tutorial5 and Tutorial6 point at
// its first, second and third booster; their press picks the booster and hands over to the
// start button's tutorial.
#pragma once

#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "levelui/TutorialOverlay.h"

namespace game {

class Tutorial4 : public TutorialOverlay {
 public:
  engine::Handle<engine::Button> boosterBtn;

  // Registers the three templates.
  static void RegisterPrefabs();
  void BoosterBtnClick();

 protected:
  // The dialog's booster slot: 0, 1 or 2.
  virtual int Booster() const { return 0; }
  engine::RectTransform* Target() override;
  engine::Button* CopyButton() override { return boosterBtn.get(); }
};

class Tutorial5 : public Tutorial4 {
 protected:
  int Booster() const override { return 1; }
};

class Tutorial6 : public Tutorial4 {
 protected:
  int Booster() const override { return 2; }
};

}  // namespace game
