// The having-fun prompt.
#include "dialogs/HavingFunDlg.h"

#include "core/hooks/CastleScreen.h"
#include "core/log/DebugUtils.h"
#include "core/hooks/RoleView.h"
#include "core/app/Timer.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/loop/Waits.h"

namespace game {

namespace {

// Asks whether the player enjoys the game and leads on to another prompt. Show starts two routines
// side by side: one clears the castle after 0.1 s, the other raises the mask and slides the
// character in. Yes goes to the rating prompt, while No and the back key go to the feedback
// prompt, both through this helper, which closes the current prompt before showing the next and
// does nothing without a manager. The close button and both Close overloads stop the routines
// before giving the castle back.
void OpenInsteadOf(DialogType next) {
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  if (manager == nullptr) return;
  manager->CloseDialog(DialogType::HavingFunDlg, false, false);
  manager->ShowDialog(next, {}, DialogType::None);
}

}  // namespace

engine::GameObject& HavingFunDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::HavingFunDlg);
  HavingFunDlg& dialog = look.AddDialog<HavingFunDlg>();
  DialogLook::Localize(look.AddText(""), "HavingFunDlg_Content");
  const engine::Handle<HavingFunDlg> handle(dialog);
  engine::Button& yes = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(yes), "HavingFunDlg_Yes");
  yes.onClick.AddListener([handle] {
    if (handle) handle->RateBtnClick();
  });
  engine::Button& no = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(no), "HavingFunDlg_No");
  no.onClick.AddListener([handle] {
    if (handle) handle->CancelBtnClick();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClick();
  });
  BuildPresenter(look, dialog, "HavingFunDlg_Title", "RolePromptDlg_SpeakerName");
  return look.root();
}

void HavingFunDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void HavingFunDlg::Show() { Show(std::any{}); }

void HavingFunDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  // Ends the routines of an earlier show first, so that two openings never overlap.
  StopOpening();
  StartOpening(HideCastleSoon());
  ResetPresenter(nullptr);
  StartOpening(Opening());
}

engine::Routine HavingFunDlg::HideCastleSoon() {
  co_await engine::WaitForSeconds{0.1f};
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideAllBtn();
  if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
}

// The mask goes up 1.0 s after the show and the character starts sliding at 1.2 s, well after
// HideCastleSoon has cleared the castle at 0.1 s.
engine::Routine HavingFunDlg::Opening() {
  co_await engine::WaitForSeconds{1.0f};
  if (CastleScreen* castle = CastleScreen::Instance()) castle->ShowMask();
  co_await engine::WaitForSeconds{0.2f};
  // Raised before the slide starts, so the character is already above the mask when it comes in.
  SetHoldingCanvasOrder(kAboveMaskOrder);
  co_await SlideIn({});
}

void HavingFunDlg::ShowRateDlg() { OpenInsteadOf(DialogType::RateDlg); }

void HavingFunDlg::ShowFeedbackDlg() { OpenInsteadOf(DialogType::FeedbackDlg); }

void HavingFunDlg::PressEsc(MessageDispatcherType, const std::any&) { ShowFeedbackDlg(); }

void HavingFunDlg::BtnCloseClick() {
  // The opening must not bring the bars back in after the castle is restored.
  StopOpening();
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::HavingFunDlg, true, true);
  }
  // Outside the manager check, so the castle comes back even when there is no manager to close the
  // prompt.
  RestoreCastle();
}

void HavingFunDlg::Close(bool /*isAnim*/) { BtnCloseClick(); }

void HavingFunDlg::Close() {
  DebugUtils::Log(DebugType::UI, "close with anim");
  StopOpening();
  RestoreCastle();
  if (anim) anim->SetTrigger("hide");
  PlayEffect("window_close");
  isAniming = true;
  // Without a hide clip the length is 0, so Hide is scheduled with no delay.
  const float length = hidingAnimation ? hidingAnimation->length : 0.0f;
  Timer::Schedule(this, length, [this] { Hide(); });
}

}  // namespace game
