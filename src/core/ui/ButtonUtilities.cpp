// The button companion.
#include "core/ui/ButtonUtilities.h"

#include "core/app/Timer.h"
#include "engine/objects/GameObject.h"

namespace game {

void ButtonUtilities::Awake() {
  // Both handles may stay empty when the object lacks a button or an image; the methods below test
  // them before each use.
  btn = GetComponent<engine::Button>();
  btnImage = GetComponent<engine::Image>();
  if (engine::Image* image = btnImage.get(); image != nullptr && image->material() != nullptr && hidingMat) {
    // The material is stored before ShowEffect(false) clears it, or ShowEffect(true) would have
    // nothing to put back.
    mat = image->sharedMaterial();
    ShowEffect(false);
  }
  if (engine::Button* button = btn.get()) {
    // The listener keeps a handle, not a bare pointer, and tests it, since a click may come when
    // this component is gone.
    engine::Handle<ButtonUtilities> self(this);
    button->onClick.AddListener([self] {
      ButtonUtilities* utilities = self.get();
      if (utilities != nullptr && !utilities->hasCustomCallback) utilities->PreventMultiTap();
    });
  }
}

void ButtonUtilities::Start() { ChangeBtnDisabledColor(); }

void ButtonUtilities::ChangeBtnDisabledColor() {
  engine::Button* button = btn.get();
  if (button == nullptr || button->transition() != engine::Selectable::Transition::ColorTint) return;
  // This is a copy of the button's colours, so the change counts only once SetColors hands it
  // back.
  engine::ColorBlock colors = button->colors();
  colors.disabledColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  button->SetColors(colors);
}

void ButtonUtilities::PreventMultiTap() {
  if (engine::Button* button = btn.get()) button->SetInteractable(false);
  // Not a routine of this object: those stop when it is deactivated.
  engine::Handle<ButtonUtilities> self(this);
  // The wait may outlast the component, so the callback looks it up again through the handle.
  Timer::Schedule(nullptr, disableDuration, [self] {
    if (ButtonUtilities* utilities = self.get()) utilities->ResumeClickable();
  });
}

void ButtonUtilities::ResumeClickable() {
  if (engine::Button* button = btn.get()) button->SetInteractable(true);
}

void ButtonUtilities::ShowEffect(bool isShow) {
  engine::Image* image = btnImage.get();
  if (image == nullptr) return;
  if (isShow) {
    // Without a stored material the image stays as it is.
    if (mat) image->SetMaterial(mat);
  } else if (image->material() != nullptr) {
    image->SetMaterial(nullptr);
  }
}

void ButtonUtilities::OnPointerDown(engine::PointerEventData&) { clicking = true; }

void ButtonUtilities::OnPointerUp(engine::PointerEventData&) { clicking = false; }

}  // namespace game
