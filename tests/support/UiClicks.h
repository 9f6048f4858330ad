// Test helper: pointer presses on interface elements through the current event system, as a
// player's tap would arrive (the element's canvas needs a GraphicRaycaster).
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace testing_support {

// The screen pixel at the centre of an element made with a RectTransform.
engine::Vector2 ScreenCenterOf(const engine::Component& element);
// A press and a release at the point, delivered at once; false (and nothing happens) when no
// event system is current.
bool ClickAt(engine::Vector2 screenPoint);
bool Click(const engine::Component& element);

}  // namespace testing_support
