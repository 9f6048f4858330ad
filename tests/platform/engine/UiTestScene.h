// Test helpers for interface tests: a 1000 x 800 screen, canvases, rectangles and pointer
// events at rectangle centres.
#pragma once

#include <ostream>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/EngineFixture.h"

namespace engine {

// Readable vectors in test failures.
inline void PrintTo(Vector2 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

}  // namespace engine

namespace engine_test {

// Base fixture for interface tests. Its helpers are static and return references to objects
// created in the engine, so a derived fixture can call them in its own member initialisers.
class UiTest : public testing_support::EngineFixture {
 protected:
  // Runs before the members of a derived fixture are built, so canvases created there already find
  // this resolution.
  UiTest() { engine::Screen::SetResolution(1000, 800); }
  // The resolution is shared static state and would otherwise carry over into the next test.
  ~UiTest() override { engine::Screen::Reset(); }

  static engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                                    engine::Transform* parent = nullptr) {
    // Creating the object with a RectTransform is what lets Center cast a canvas's transform.
    auto& go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    go.AddComponent<engine::GraphicRaycaster>();
    return canvas;
  }

  // A rectangle of the given size, its centre `position` from the parent's centre.
  static engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                         engine::Vector2 position, engine::Vector2 size) {
    auto& go = engine::GameObject::Create<engine::RectTransform>(name, &parent);
    // The cast is unchecked. It holds because the line above asked for a RectTransform instead of
    // a plain Transform.
    auto& rect = static_cast<engine::RectTransform&>(go.transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  static engine::Image& MakeImage(const std::string& name, engine::Transform& parent,
                                  engine::Vector2 position, engine::Vector2 size) {
    return MakeRect(name, parent, position, size).gameObject().AddComponent<engine::Image>();
  }

  static engine::EventSystem& MakeEventSystem() {
    return engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  }

  // Works only for components whose object was created with a RectTransform, as those from
  // MakeCanvas, MakeRect and MakeImage are.
  static engine::Vector2 Center(const engine::Component& c) {
    return engine::RectTransformUtility::ScreenCenter(
        static_cast<const engine::RectTransform&>(c.transform()));
  }

  // Sends press and release at the same point with no frame in between, so the caller sees the
  // result of the click as soon as this returns.
  static void Click(engine::EventSystem& events, engine::Vector2 at) {
    events.ProcessPointer(at, engine::PointerPhase::Down);
    events.ProcessPointer(at, engine::PointerPhase::Up);
  }
};

}  // namespace engine_test
