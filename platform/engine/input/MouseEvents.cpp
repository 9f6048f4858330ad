// The pointer's collider from frame to frame, and the events its changes make.
#include "engine/input/MouseEvents.h"

#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/physics/Collider2D.h"
#include "engine/objects/EngineHooks.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/input/Input.h"
#include "engine/input/MouseHandler.h"
#include "engine/physics/Physics2D.h"
#include "engine/objects/World.h"

namespace engine {
namespace {

struct State {
  Handle<Collider2D> over;
  Handle<Collider2D> pressed;
  // Where the pointer was when `over` was last looked up; none before the first look.
  std::optional<Vector3> castAt;
};

State& S() {
  static State state;
  return state;
}

Collider2D* UnderPointer() {
  Camera* camera = Camera::main();
  if (camera == nullptr) return nullptr;
  // The camera's line of sight through the pointer, met on each collider's own plane: the
  // castle's colliders lie on its land, turned toward a camera that looks down on it.
  return Physics2D::GetRayIntersection(camera->ScreenPointToRay(Input::mousePosition())).collider;
}

using Event = void (MouseHandler::*)();

void Send(const Handle<Collider2D>& target, Event event) {
  Collider2D* collider = target.get();
  if (collider == nullptr) return;
  std::vector<Handle<Component>> receivers;
  for (Component* c : collider->gameObject().GetComponents<Component>()) {
    if (dynamic_cast<MouseHandler*>(c) != nullptr) receivers.emplace_back(c);
  }
  for (const Handle<Component>& h : receivers) {
    Component* c = h.get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<MouseHandler*>(c);
    World::Guard([handler, event] { (handler->*event)(); });
  }
}

// The ray cast is the costly part of a frame with many colliders. Every event but enter, over
// and exit comes with a button, and the game's only hover handler acts on a piece dragged
// with the button held, so a still pointer with no button keeps the collider it was over.
bool NeedsCast(const State& s) {
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) return true;
  const Vector3 at = Input::mousePosition();
  return !s.castAt || at.x != s.castAt->x || at.y != s.castAt->y;
}

}  // namespace

void MouseEvents::Install() {
  EngineHooks::Add(FrameStage::InputEvents, &MouseEvents::Dispatch);
  EngineHooks::AddReset(&MouseEvents::Reset);
}

void MouseEvents::Dispatch() {
  State& s = S();
  Handle<Collider2D> now = s.over;
  if (NeedsCast(s)) {
    s.castAt = Input::mousePosition();
    now = Handle<Collider2D>(UnderPointer());
  }
  if (!(now == s.over)) {
    const Handle<Collider2D> left = s.over;
    s.over = now;
    Send(left, &MouseHandler::OnMouseExit);
    Send(now, &MouseHandler::OnMouseEnter);
  }
  Send(now, &MouseHandler::OnMouseOver);
  if (Input::GetMouseButtonDown(0)) {
    s.pressed = now;
    Send(now, &MouseHandler::OnMouseDown);
  } else if (Input::GetMouseButton(0)) {
    Send(s.pressed, &MouseHandler::OnMouseDrag);
  }
  if (Input::GetMouseButtonUp(0)) {
    const Handle<Collider2D> released = s.pressed;
    s.pressed.reset();
    Send(released, &MouseHandler::OnMouseUp);
    if (released && released == now) Send(released, &MouseHandler::OnMouseUpAsButton);
  }
}

void MouseEvents::Reset() { S() = State{}; }

}  // namespace engine
