// Base of every dialog: the show and close animation (an animator with the triggers "show" and
// "hide", timed by the hide clip), their sounds, and the flags the dialog manager reads before it
// opens or closes the dialog. Dialogs are opened and closed only through DialogManagerTemp.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>

#include "core/types/DialogType.h"
#include "core/events/BusMessage.h"
#include "core/events/MessageDispatcherType.h"
#include "dialogs/BaseUI.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/objects/Handle.h"

namespace game {

class BaseDialog : public BaseUI {
 public:
  // Plays "show" and "hide"; when left empty the dialog takes its own object's animator on waking.
  engine::Handle<engine::Animator> anim;
  // Its length times both the show and the close animation.
  std::optional<engine::AnimationClip> hidingAnimation;
  bool isAniming = false;
  // 2: goes on the manager's return stack (the manager sets it on every dialog it creates).
  int32_t level = 0;
  DialogType type = DialogType::None;
  // True while the manager counts the dialog as open.
  bool isOpenning = false;
  // False while an animation runs.
  bool isCanClose = true;
  // False from the start of a show until the dialog is hidden.
  bool isCanOpen = true;
  // Opened when this dialog is closed with return handling; None for most dialogs.
  DialogType returnType = DialogType::None;
  // The manager destroys the dialog after closing it.
  bool isDestroy = false;

  // Bus-handler shaped hooks; empty here.
  virtual void ChangeLangage(MessageDispatcherType iMessageType, const BusMessage& arg);
  // Shows the dialog without an argument and without touching the castle display.
  virtual void Show();
  // Shows the dialog with an argument whose meaning each dialog defines. In the castle scene the
  // text argument "HideDown" hides only the castle's task and play buttons, anything else all.
  // A dialog that cannot show its argument returns without showing; the manager then takes it
  // back at once.
  virtual void Show(const std::any& obj);
  // Asks the manager to close this dialog with animation and return handling.
  virtual void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg);
  // Closes with the hide animation when asked and possible, otherwise at once. `isShowAllBtn` is
  // for overrides.
  virtual void Close(bool isAnim, bool isShowAllBtn);
  // Ends a close: flags back to hidden and the object deactivated.
  virtual void Hide();
  // Another dialog of kind `type` opens over this one; hides it here.
  virtual void BeCover(DialogType type);
  // Brings a covered dialog back through Show().
  void Recover();

  // Whether an animated show or close can run (an animator and a hide clip).
  bool CanAnimate() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override {}
  void OnDisable() override {}

 private:
  // Activation, sibling order, animation, sound and board input: the part both shows share.
  void ShowBody();
};

}  // namespace game
