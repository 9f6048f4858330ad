// The prompt that asks whether the player enjoys the game, presented by a castle character; its
// answers lead to the rating prompt or to the feedback prompt.
#pragma once

#include <any>

#include "core/app/SingletonComponent.h"
#include "core/events/BusMessage.h"
#include "dialogs/RolePromptDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace game {

class HavingFunDlg : public RolePromptDlg, public SingletonComponent<HavingFunDlg> {
 public:
  static HavingFunDlg* Instance() { return Current(); }
  static engine::GameObject& Build(engine::Transform& parent);

  // With no argument.
  void Show() override;
  // The base show, then the castle's buttons and characters go and the character slides in
  // above the cinema bars.
  void Show(const std::any& obj) override;

  void RateBtnClick() { ShowRateDlg(); }
  void CancelBtnClick() { ShowFeedbackDlg(); }
  // This prompt closes at once, without its return handling, and the rating prompt opens.
  void ShowRateDlg();
  // The same towards the feedback prompt.
  void ShowFeedbackDlg();
  // The back key leads to the feedback prompt.
  void PressEsc(MessageDispatcherType iMessageType, const BusMessage& arg) override;
  // Closes with animation and return handling and gives the castle back as the rating and
  // feedback prompts do.
  void BtnCloseClick() override;

  using BaseDialog::Close;
  // The same as BtnCloseClick, whatever `isAnim` says.
  void Close(bool isAnim);
  // Its own hide animation without the dialog manager; the castle is given back too.
  void Close();

 protected:
  void Awake() override;

 private:
  engine::Routine HideCastleSoon();
  engine::Routine Opening();
};

}  // namespace game
