// Hit order across canvases and the pointer event rules (press, release, click, hover, drag).
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LoadedComponents.h"

namespace engine {
namespace {

// Turns touches or the mouse into pointer events on interface objects. Update feeds each change to
// ProcessPointer, which records the position, finds the topmost hit and passes it to Press, Move
// or Release; these share one data record per pointer id, which carries the press, drag and hover
// state from one event to the next. Handlers run in the middle of these steps and may destroy
// objects, so anything needed afterwards is held by handle and checked again. One enabled system
// at a time is the current one.
Handle<EventSystem>& Current() {
  static Handle<EventSystem> current;
  return current;
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& go) {
  return go.transform().IsChildOf(ancestor.transform());
}

// Climbs from `a` to the first object that also contains `b`. Null, for a missing object or for
// separate trees, means that no ancestor is shared.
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
  // The first system enabled stays current; later ones wait until it is disabled.
  if (!Current()) Current() = this;
}

void EventSystem::OnDisable() {
  if (Current().get() != this) return;
  Current().reset();
  for (EventSystem* other : LoadedComponents<EventSystem>()) {
    // This system is skipped explicitly, so the role passes to another enabled one, or to none.
    if (other != this && other->isActiveAndEnabled()) {
      Current() = other;
      break;
    }
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  // Select and deselect handlers run while the flag is set, so a nested change is refused instead
  // of mixing up the order of the two notifications.
  if (selecting_) {
    Debug::LogError("EventSystem: SetSelectedGameObject called while a selection is under way");
    return;
  }
  if (go == selected_.get()) return;
  selecting_ = true;
  const Handle<GameObject> old = selected_;
  const Handle<GameObject> chosen = go;
  // Stored before the handlers run, so they already read the new selection.
  selected_ = go;
  const Handle<EventSystem> self(this);
  // Handlers may destroy either object or this event system.
  ExecuteEvents::Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<ISelectHandler>(chosen.get(), [](ISelectHandler& h) { h.OnSelect(); });
  // The flag is a member, so it may be cleared only if this system outlived the handlers.
  if (self) selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> results;
  for (GraphicRaycaster* raycaster : LoadedComponents<GraphicRaycaster>()) {
    raycaster->Raycast(screenPoint, results);
  }
  // Stable, so hits that neither draw above the other keep the order in which they were found.
  std::stable_sort(results.begin(), results.end(), &GraphicRaycaster::DrawsAbove);
  return results;
}

// Tests the pointer's last recorded position against the interface as it is now; an id that has
// had no event gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointer(pointerId);
  return data != nullptr && !RaycastAll(data->position).empty();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() ? it->second.get() : nullptr;
}

void EventSystem::ProcessPointer(Vector2 screenPoint, PointerPhase phase, int pointerId) {
  // Handlers may destroy anything, this event system included: the pointer's state is shared
  // and the system is reached only through a handle once handlers have run.
  std::shared_ptr<PointerEventData>& slot = pointers_[pointerId];
  if (slot == nullptr) slot = std::make_shared<PointerEventData>();
  // A second owner keeps the record alive until this call returns, even if the map holding it is
  // destroyed.
  const std::shared_ptr<PointerEventData> kept = slot;
  PointerEventData& data = *kept;
  const Handle<EventSystem> self(this);
  data.pointerId = pointerId;
  // Must come before the position is overwritten, since it measures the step from the previous
  // event.
  data.delta = screenPoint - data.position;
  data.position = screenPoint;
  const auto hits = RaycastAll(screenPoint);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  // A handle: any handler may destroy what the pointer is over.
  const Handle<GameObject> over = data.pointerCurrentRaycast.gameObject;
  switch (phase) {
    case PointerPhase::Down:
      Press(self, data, over);
      break;
    case PointerPhase::Move:
      Move(self, data, over, dragThreshold_);
      break;
    case PointerPhase::Up:
      Release(data, over);
      break;
  }
}

void EventSystem::DeselectUnlessSelectedBy(GameObject* over) {
  // Compares the nearest object that handles selection, so pressing a child of the selected object
  // keeps the selection, while pressing elsewhere clears it.
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

// Starts a press: hover is brought up to date first, then the selection, then the down event is
// sent, and last the drag target is found and told. The system is passed as a handle because the
// enter and exit handlers may already have destroyed it.
void EventSystem::Press(const Handle<EventSystem>& self, PointerEventData& data,
                        const Handle<GameObject>& over) {
  if (data.pressed) EndPress(data, Click::Withheld);  // a press we never saw end
  data.pressed = true;
  data.eligibleForClick = true;
  data.dragging = false;
  // A finger may land far from where it last lifted, and that jump is not movement.
  data.delta = Vector2::zero();
  // The drag threshold is measured from this point.
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  EnterAndExit(data, over);
  if (!self) return;
  self->DeselectUnlessSelectedBy(over.get());
  Handle<GameObject> pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // When nothing takes the down event, the nearest click handler becomes the pressed object, so a
  // component that handles only clicks can still be clicked.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get());
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over.get());
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      data.pointerDrag.get(),
      [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Closes a press in the order up, click, end of drag, then clears the press state. Release allows
// the click; a new press that finds an old one still open withholds it.
void EventSystem::EndPress(PointerEventData& data, Click click) {
  if (data.pressed) {
    const Handle<GameObject> pressed = data.pointerPress;
    ExecuteEvents::Execute<IPointerUpHandler>(pressed.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up after the up handlers have run, from what is under the pointer now. Letting go
    // over a different click handler than the one pressed therefore gives no click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(
        data.pointerCurrentRaycast.gameObject.get());
    if (click == Click::Allowed && pressed && pressed.get() == clickHandler &&
        data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(
          pressed.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // Still sent when the drag took over from the pressed object, as the drag target is kept apart
    // from it.
    if (data.dragging) {
      ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(),
                                              [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
  }
  // Cleared after the handlers, which can therefore still read the press and drag details from the
  // event data.
  data.pressed = false;
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress.reset();
  data.rawPointerPress.reset();
  data.pointerDrag.reset();
}

void EventSystem::Release(PointerEventData& data, const Handle<GameObject>& over) {
  EndPress(data, Click::Allowed);
  // A lifted finger is over nothing; the mouse stays where it is.
  EnterAndExit(data, data.pointerId == PointerEventData::kMouse ? over : Handle<GameObject>());
}

// Updates hover on every move, and goes on to dragging only while a press with a drag target is
// open.
void EventSystem::Move(const Handle<EventSystem>& self, PointerEventData& data,
                       const Handle<GameObject>& over, int dragThreshold) {
  EnterAndExit(data, over);
  if (!self || !data.pressed || !data.pointerDrag) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(dragThreshold);
    // Compares squares to avoid a root. With a threshold of 10, an offset of (6, 8) gives 100,
    // which is not below 100, so the drag begins.
    if ((data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    data.dragging = true;
    // The same move goes on to send the drag event below, so begin and first drag arrive together.
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  // Dragging something other than what was pressed ends the press without a click.
  if (data.pointerPress && data.pointerPress != data.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // For example, a button inside a scrolling area gets its up event once the area starts to
    // drag, and letting go over the button no longer clicks it.
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(),
                                       [&](IDragHandler& h) { h.OnDrag(data); });
}

// Moves the hover from the previous object to the new one. Only the parts of the two parent chains
// below their common ancestor get events: going from A/B/C to A/D exits C, then B, and enters D,
// while A hears nothing.
void EventSystem::EnterAndExit(PointerEventData& data, const Handle<GameObject>& overHandle) {
  // Drops objects destroyed since the last event.
  std::erase_if(data.hovered, [](const Handle<GameObject>& h) { return !h; });
  GameObject* previous = data.pointerEnter.get();
  GameObject* over = overHandle.get();
  if (previous == over) return;
  // The chains are taken before any handler runs, since a handler may destroy objects.
  auto chain = [](GameObject* from, GameObject* stop) {
    std::vector<Handle<GameObject>> out;
    // Runs from the innermost object outwards and leaves out `stop` itself; without a stop it
    // takes the whole chain up to the top.
    for (Transform* t = from != nullptr ? &from->transform() : nullptr;
         t != nullptr && &t->gameObject() != stop; t = t->parent()) {
      out.emplace_back(&t->gameObject());
    }
    return out;
  };
  auto exit = [&](GameObject* go) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        go, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  };
  GameObject* common = nullptr;
  std::vector<Handle<GameObject>> leaving;
  if (previous == nullptr || over == nullptr) {
    // Leave everything entered: up the chain from the innermost object, then anything else
    // still marked (moved elsewhere meanwhile).
    leaving = chain(previous, nullptr);
    for (const Handle<GameObject>& h : data.hovered) {
      if (std::find(leaving.begin(), leaving.end(), h) == leaving.end()) leaving.push_back(h);
    }
    data.hovered.clear();
  } else {
    common = CommonRoot(previous, over);
    leaving = chain(previous, common);
    // Removed before the exit handlers run, so the hovered list no longer names the objects being
    // left.
    std::erase_if(data.hovered, [&](const Handle<GameObject>& h) {
      return std::find(leaving.begin(), leaving.end(), h) != leaving.end();
    });
  }
  const std::vector<Handle<GameObject>> entering = chain(over, common);
  // Set before any handler runs, so handlers see the new target.
  data.pointerEnter = overHandle;
  for (const Handle<GameObject>& h : leaving) exit(h.get());
  for (const Handle<GameObject>& h : entering) {
    // An exit handler, or an earlier enter handler, may have destroyed it.
    if (!h) continue;
    data.hovered.push_back(h);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        h.get(), [&](IPointerEnterHandler& e) { e.OnPointerEnter(data); });
  }
}

void EventSystem::Update() {
  // While there are touches the mouse is not read at all, so one gesture is not handled as both.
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
  // A resting mouse without a button change costs no hit test; hover is therefore not refreshed
  // when the interface moves under it.
  if (!down && !up && position == lastMouse_) return;
  lastMouse_ = position;
  // Both may be true in one frame; handling down before up lets such a quick press still count as
  // a click.
  if (down) ProcessPointer(position, PointerPhase::Down);
  if (up) ProcessPointer(position, PointerPhase::Up);
  if (!down && !up) ProcessPointer(position, PointerPhase::Move);
}

}  // namespace engine
