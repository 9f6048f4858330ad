// Interface rectangles for screens built in code: a new child rectangle, and one that fills its
// parent.
#pragma once

#include <string>

#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

// A new object named `name` under `parent`, with a rectangle transform.
engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent);
// Fills the parent, less the insets (pixels from each side).
void Stretch(engine::RectTransform& rect, float left = 0, float right = 0, float top = 0, float bottom = 0);

}  // namespace game
