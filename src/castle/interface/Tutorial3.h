// The castle's item tutorial: a mask over the castle, an arrow and a hand over the item of room
// 2, item 3, and a speech box; pressing and holding the item (or the choice that follows)
// finishes it.
#pragma once

#include "castle/items/ItemAnim.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "levelui/TutorialOverlay.h"

namespace game {

class Tutorial3 : public TutorialOverlay {
 public:
  // The speech box comes this long after the start, the hand a little later.
  static constexpr float kDialogDelay = 1.1f;
  static constexpr float kHandDelay = 0.1f;

  engine::Handle<engine::GameObject> maskImage;
  engine::Handle<ItemAnim> currItemAnim;
  engine::Handle<engine::GameObject> dialog;
  engine::Handle<engine::GameObject> hand;

  static void RegisterPrefab();

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowDialogLater();
  // Gives the castle back what the tutorial took: the hint arrow and the item's press area.
  void Release();
  bool released = false;
};

}  // namespace game
