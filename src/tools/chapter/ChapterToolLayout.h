// Builds the chapter authoring tool's root panel: the banner, the chapter, task and action
// lists, the time field, the six section toggles and their panels, on a canvas of its own.
#pragma once

#include "engine/objects/GameObject.h"
#include "tools/chapter/ToolControls.h"

namespace game {

class ChapterToolLayout {
 public:
  // The width the tool is laid out for; the canvas scales it to the screen.
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr int kSortingOrder = 100;

  // The tool's root object (shown), with every tool component awake on it. With a castle scene
  // manager in the scene the tool becomes its authoring tool (its development keys show it).
  static engine::GameObject& Build(ToolControls& controls);
};

}  // namespace game
