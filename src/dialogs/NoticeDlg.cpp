// The tap-to-close notice.
#include "dialogs/NoticeDlg.h"

#include "core/app/Timer.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/input/Input.h"

namespace game {

// Shows a short notice that one tap closes. Both Show overloads run the base show and then ArmTap,
// which blocks taps and starts a timer; once that has set isCanCheck, Update reacts to the next
// press and closes the notice through the dialog manager.
engine::GameObject& NoticeDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::NoticeDlg);
  look.AddDialog<NoticeDlg>();
  DialogLook::Localize(look.title(), "NoticeDlg_Title");
  DialogLook::Localize(look.AddText(""), "NoticeDlg_Content");
  DialogLook::Localize(look.AddText("", TextRole::Note), "NoticeDlg_TapToClose");
  return look.root();
}

void NoticeDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void NoticeDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  ArmTap();
}

void NoticeDlg::Show() {
  BaseDialog::Show();
  ArmTap();
}

void NoticeDlg::ArmTap() {
  // A notice shown again waits its own 0.7 s, even if the last one was closed another way.
  isCanCheck = false;
  // The timer only opens the gate; the closing itself waits for a press seen in Update.
  Timer::Schedule(this, kTapDelaySeconds, [this] { isCanCheck = true; });
}

void NoticeDlg::Close() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::NoticeDlg, true, true);
  }
}

void NoticeDlg::Update() {
  if (isCanCheck && engine::Input::GetMouseButtonDown(0)) {
    // Cleared before closing, so a second tap during the close animation does not ask the manager
    // again.
    isCanCheck = false;
    Close();
  }
}

}  // namespace game
