// Base of the rating and feedback prompts: a castle character slides in from the left beside a
// speech panel that grows sideways, then the panel's texts and buttons appear. Also the castle's
// state these prompts change while they show (the dialog canvas's order, the cinema bars and
// the characters) and give back when they close.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "core/events/BusMessage.h"
#include "dialogs/BaseDialog.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/ui/Image.h"

namespace game {

class DialogLook;
class TextLabel;

class RolePromptDlg : public BaseDialog {
 public:
  // The canvas order that draws a prompt above the cinema bars, and the dialogs' usual one.
  static constexpr int kAboveMaskOrder = 302;
  static constexpr float kSlideSeconds = 0.2f;

  // The speech panel; it grows horizontally when the dialog opens.
  engine::Handle<engine::Image> contentBg;
  // The character who speaks; it slides in from the left.
  engine::Handle<engine::Image> leftRoleImage;
  // Their local positions give the slide's start and end.
  engine::Handle<engine::GameObject> leftStartPosition;
  engine::Handle<engine::GameObject> leftEndPosition;
  // The panel's texts and buttons, shown when the slide ends.
  engine::Handle<engine::GameObject> detail;
  // The speaker's name; its parent, the name plate, is shown when the slide ends.
  engine::Handle<TextLabel> leftRoleName;

  void Show() override;
  // The base show with the animator switched off: the prompt's own slide replaces it.
  void Show(const std::any& obj) override;
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  using BaseDialog::Close;
  // With animation and return handling, whatever `isAnim` says.
  void Close(bool isAnim);
  // Closes and gives the castle back.
  virtual void BtnCloseClick();

  // Sets the sorting order of the canvas that holds the dialog (its grandparent).
  void SetHoldingCanvasOrder(int order);
  // Canvas order 200, the cinema bars out and every castle character shown again.
  void RestoreCastle();

 protected:
  // The speech panel and the character around a look's panel; `title` and `speakerName` are
  // text keys. The panel's content (texts, and the button row moved into it) becomes `detail`.
  static void BuildPresenter(DialogLook& look, RolePromptDlg& dialog, const std::string& title,
                             const std::string& speakerName);

  // The picture that appears with the panel's texts.
  virtual engine::Handle<engine::GameObject> SlideIcon() const { return {}; }

  // Name plate, detail and `icon` hidden, the character at its start and the panel folded.
  void ResetPresenter(engine::GameObject* icon);
  // The panel unfolds and the character slides in; then the name plate, detail and `icon`.
  engine::Routine SlideIn(engine::Handle<engine::GameObject> icon);
  // Routines of the opening, stopped together; the base's own timers are routines of the
  // dialog too, so StopAllCoroutines would end them.
  void StartOpening(engine::Routine routine);
  void StopOpening();
  // Once the manager has let the dialog go: hidden at once rather than after its animation,
  // with the flags back as after a finished close (the close's own timer would be dropped
  // with the object inactive, and the prompt could never open again).
  void HideIfClosed();

 private:
  void ShowNamePlate(bool show);

  std::vector<engine::Coroutine> opening_;
};

}  // namespace game
