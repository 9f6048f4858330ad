// Selection states and their tints.
#include "engine/ui/Selectable.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Boils the interactable switch, the canvas groups and three flags for pointer and selection down
// to one state, and fades the target graphic to that state's colour. Event handlers change their
// flag and call ApplyState, which works out the state afresh, stores it in shown_ and starts the
// fade. Update compares shown_ with the current state to catch changes no event announced. A
// graphic set before Awake is kept.
void Selectable::Awake() {
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(Fade::Instant); }

void Selectable::OnDisable() {
  // Stale flags would otherwise show the control as pressed or highlighted when it is enabled
  // again.
  pointerInside_ = pointerDown_ = selected_ = false;
  ApplyState(Fade::Instant);
}

void Selectable::Update() {
  // Applying only on a difference keeps a running fade from being restarted each frame.
  if (currentSelectionState() != shown_) ApplyState(Fade::Timed);
}

void Selectable::SetInteractable(bool value) {
  if (interactable_ == value) return;
  interactable_ = value;
  if (!value) {
    EventSystem* events = EventSystem::current();
    if (events != nullptr && events->currentSelectedGameObject() == &gameObject()) {
      // Deselection handlers may destroy this control.
      const Handle<Selectable> self(this);
      events->SetSelectedGameObject(nullptr);
      if (!self) return;
    }
  }
  ApplyState(Fade::Timed);
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::SetTransition(Transition transition) {
  transition_ = transition;
  ApplyState(Fade::Instant);
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyState(Fade::Instant);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  targetGraphic_ = graphic;
  ApplyState(Fade::Instant);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a selected control held down shows Pressed, and one that is not
  // interactable shows Disabled whatever its flags.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::ApplyState(Fade fade) {
  // Stored before the early return, so Update finds no difference even without a tint or a
  // graphic.
  shown_ = currentSelectionState();
  Graphic* graphic = targetGraphic_.get();
  if (transition_ != Transition::ColorTint || graphic == nullptr) return;
  Color tint = colors_.normalColor;
  switch (shown_) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      tint = colors_.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors_.pressedColor;
      break;
    case SelectionState::Selected:
      tint = colors_.selectedColor;
      break;
    case SelectionState::Disabled:
      tint = colors_.disabledColor;
      break;
  }
  // A control that is not active and enabled takes its colour at once.
  const bool instant = fade == Fade::Instant || !isActiveAndEnabled();
  graphic->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
  }
  // Recorded even when not interactable, so a control enabled while held down shows Pressed.
  pointerDown_ = true;
  ApplyState(Fade::Timed);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  ApplyState(Fade::Timed);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyState(Fade::Timed);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyState(Fade::Timed);
}

void Selectable::OnSelect() {
  selected_ = true;
  ApplyState(Fade::Timed);
}

void Selectable::OnDeselect() {
  selected_ = false;
  ApplyState(Fade::Timed);
}

}  // namespace engine
