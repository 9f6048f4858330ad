// Presses and releases handed straight to the event system.
#include "support/UiClicks.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace testing_support {

// Without a RectTransform, the x and y of the element's position are taken as pixels directly; no
// camera is involved.
engine::Vector2 ScreenCenterOf(const engine::Component& element) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&element.transform());
  if (rect == nullptr) {
    const engine::Vector3 p = element.transform().position();
    return {p.x, p.y};
  }
  return engine::RectTransformUtility::ScreenCenter(*rect);
}

// True means only that an event system was there for the press, not that an element was hit.
bool ClickAt(engine::Vector2 screenPoint) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (events == nullptr) return false;
  events->ProcessPointer(screenPoint, engine::PointerPhase::Down);
  // The press may have destroyed the event system.
  if (engine::EventSystem* still = engine::EventSystem::current()) {
    still->ProcessPointer(screenPoint, engine::PointerPhase::Up);
  }
  return true;
}

// The centre is worked out once, so the release lands on the same pixel even if the press moves
// the element.
bool Click(const engine::Component& element) { return ClickAt(ScreenCenterOf(element)); }

}  // namespace testing_support
