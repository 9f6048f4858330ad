// Hit order across canvases and the pointer event rules (press, release, click, hover, drag).
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LoadedComponents.h"

namespace engine {
namespace {

Handle<EventSystem>& Current() {
  static Handle<EventSystem> current;
  return current;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& go) {
  return go.transform().IsChildOf(ancestor.transform());
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (a == nullptr || b == nullptr) return nullptr;
  for (Transform* t = &a->transform(); t != nullptr; t = t->parent()) {
    if (IsAncestorOrSelf(t->gameObject(), *b)) return &t->gameObject();
  }
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() { return Current().get(); }

void EventSystem::OnEnable() {
  if (!Current()) Current() = this;
}

void EventSystem::OnDisable() {
  if (Current().get() != this) return;
  Current().reset();
  for (EventSystem* other : LoadedComponents<EventSystem>()) {
    if (other != this && other->isActiveAndEnabled()) {
      Current() = other;
      break;
    }
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) {
    Debug::LogError("EventSystem: SetSelectedGameObject called while a selection is under way");
    return;
  }
  if (go == selected_.get()) return;
  selecting_ = true;
  GameObject* old = selected_.get();
  selected_ = go;
  ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> results;
  for (GraphicRaycaster* raycaster : LoadedComponents<GraphicRaycaster>()) {
    raycaster->Raycast(screenPoint, results);
  }
  std::stable_sort(results.begin(), results.end(), &GraphicRaycaster::DrawsAbove);
  return results;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointer(pointerId);
  return data != nullptr && !RaycastAll(data->position).empty();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? &it->second : nullptr;
}

void EventSystem::ProcessPointer(Vector2 screenPoint, PointerPhase phase, int pointerId) {
  PointerEventData& data = pointers_[pointerId];
  data.pointerId = pointerId;
  data.delta = screenPoint - data.position;
  data.position = screenPoint;
  const auto hits = RaycastAll(screenPoint);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  switch (phase) {
    case PointerPhase::Down:
      Press(data, over);
      break;
    case PointerPhase::Move:
      Move(data, over);
      break;
    case PointerPhase::Up:
      Release(data, over);
      break;
  }
}

void EventSystem::DeselectUnlessSelectedBy(GameObject* over) {
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(PointerEventData& data, GameObject* over) {
  if (data.pressed) EndPress(data, Click::Withheld);  // a press we never saw end
  data.pressed = true;
  data.eligibleForClick = true;
  data.dragging = false;
  data.delta = Vector2::zero();
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  EnterAndExit(data, over);
  DeselectUnlessSelectedBy(over);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (pressed == nullptr) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::EndPress(PointerEventData& data, Click click) {
  if (data.pressed) {
    GameObject* pressed = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
    if (click == Click::Allowed && pressed != nullptr && pressed == clickHandler && data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
      ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
  }
  data.pressed = false;
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  data.pointerDrag.reset();
}

void EventSystem::Release(PointerEventData& data, GameObject* over) {
  EndPress(data, Click::Allowed);
  // A lifted finger is over nothing; the mouse stays where it is.
  EnterAndExit(data, data.pointerId == PointerEventData::kMouse ? over : nullptr);
}

void EventSystem::Move(PointerEventData& data, GameObject* over) {
  EnterAndExit(data, over);
  if (!data.pressed || !data.pointerDrag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(dragThreshold_);
    if ((data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    data.dragging = true;
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  // Dragging something other than what was pressed ends the press without a click.
  if (data.pointerPress && data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EnterAndExit(PointerEventData& data, GameObject* over) {
  std::erase_if(data.hovered, [](const Handle<GameObject>& h) { return !h; });
  GameObject* previous = data.pointerEnter.get();
  if (previous == over) return;
  auto exit = [&](GameObject* go) {
    ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  };
  if (previous == nullptr || over == nullptr) {
    // Leave everything entered, innermost first (the order it was entered in).
    const auto left = std::exchange(data.hovered, {});
    data.pointerEnter.reset();
    for (const Handle<GameObject>& h : left) exit(h.get());
    if (over == nullptr) return;
    previous = nullptr;
  }
  GameObject* common = CommonRoot(previous, over);
  for (Transform* t = previous != nullptr ? &previous->transform() : nullptr;
       t != nullptr && &t->gameObject() != common; t = t->parent()) {
    GameObject* go = &t->gameObject();
    std::erase_if(data.hovered, [go](const Handle<GameObject>& h) { return h.get() == go; });
    exit(go);
  }
  data.pointerEnter = over;
  for (Transform* t = &over->transform(); t != nullptr && &t->gameObject() != common; t = t->parent()) {
    GameObject* go = &t->gameObject();
    data.hovered.push_back(go);
    ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::Update() {
  if (Input::touchCount() > 0) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch touch = Input::GetTouch(i);
      switch (touch.phase) {
        case TouchPhase::Began:
          ProcessPointer(touch.position, PointerPhase::Down, touch.fingerId);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          ProcessPointer(touch.position, PointerPhase::Move, touch.fingerId);
          break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
          ProcessPointer(touch.position, PointerPhase::Up, touch.fingerId);
          break;
      }
    }
    return;
  }
  const Vector3 mouse = Input::mousePosition();
  const Vector2 position{mouse.x, mouse.y};
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  if (!down && !up && position == lastMouse_) return;
  lastMouse_ = position;
  if (down) ProcessPointer(position, PointerPhase::Down);
  if (up) ProcessPointer(position, PointerPhase::Up);
  if (!down && !up) ProcessPointer(position, PointerPhase::Move);
}

}  // namespace engine
