// The show and close cycle shared by every dialog.
#include "dialogs/BaseDialog.h"

#include <string>
#include <string_view>

#include "core/hooks/CastleScreen.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/Timer.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

// The argument's text, for arguments that are texts.
std::optional<std::string> ArgumentText(const std::any& obj) {
  // Runs a dialog's show and close, each animated or immediate, and keeps three flags that say
  // whether it is moving, may close or may open. Both shows end in ShowBody, which activates the
  // object and, with an animation, frees closing only when the clip's length has passed. Close
  // ends in Hide, at once or after that same length, and only Hide allows opening again.
  if (const auto* s = std::any_cast<std::string>(&obj)) return *s;
  if (const auto* c = std::any_cast<const char*>(&obj)) {
    // A null pointer counts as no text, since a std::string cannot be built from it.
    return *c != nullptr ? std::optional<std::string>(*c) : std::nullopt;
  }
  if (const auto* v = std::any_cast<std::string_view>(&obj)) return std::string(*v);
  return std::nullopt;
}

}  // namespace

void BaseDialog::ChangeLangage(MessageDispatcherType, const std::any&) {}

void BaseDialog::Show() { ShowBody(); }

void BaseDialog::Show(const std::any& obj) {
  if (engine::SceneManager::GetActiveScene().name() == "CastleScene") {
    if (CastleScreen* castle = CastleScreen::Instance()) {
      // An argument that is not a text gives none, which is unequal to "HideDown" and so hides all
      // the buttons.
      if (obj.has_value() && ArgumentText(obj) == "HideDown") {
        castle->HideTaskAndEnterGameBtn();
      } else {
        castle->HideAllBtn();
      }
    }
  }
  ShowBody();
}

void BaseDialog::ShowBody() {
  gameObject().SetActive(true);
  // The last sibling is drawn over the others, so the newly shown dialog comes out on top of them.
  transform().SetAsLastSibling();
  if (CanAnimate()) {
    isCanClose = false;
    isCanOpen = false;
    isAniming = true;
    anim->SetTrigger("show");
    PlayEffect("window_open");
    // Owned by the dialog, so a hide before the end drops it.
    Timer::Schedule(this, hidingAnimation->length, [this] {
      isAniming = false;
      isCanClose = true;
      isCanOpen = false;
    });
  } else {
    PlayEffect("window_open");
    isAniming = false;
    isCanClose = true;
    isCanOpen = false;
  }
  // Goes out as the show begins, without waiting for the animation's end.
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
}

void BaseDialog::PressEsc(MessageDispatcherType, const std::any&) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(type, true, true);
  }
}

void BaseDialog::Close(bool isAnim, bool /*isShowAllBtn*/) {
  // Set before the branch, so while the hide animation plays the dialog can be neither opened nor
  // closed; Hide sets the flags back.
  isCanClose = false;
  isCanOpen = false;
  isAniming = true;
  if (CanAnimate() && isAnim) {
    anim->SetTrigger("hide");
    PlayEffect("window_close");
    Timer::Schedule(this, hidingAnimation->length, [this] { Hide(); });
  } else {
    Hide();
  }
}

void BaseDialog::Hide() {
  isAniming = false;
  isCanClose = true;
  isCanOpen = true;
  gameObject().SetActive(false);
}

void BaseDialog::BeCover(DialogType /*type*/) { Hide(); }

// Uses the show without an argument, so the one the dialog was first opened with is not passed
// again.
void BaseDialog::Recover() { Show(); }

bool BaseDialog::CanAnimate() const { return anim && hidingAnimation.has_value(); }

void BaseDialog::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
  ProcessTexts();
}

void BaseDialog::Start() { AddButtonSounds(gameObject()); }

}  // namespace game
