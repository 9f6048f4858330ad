// What the immediate-mode interface drew in its last event, in renderer pixels (y down), for
// the front end to paint over the scene and the canvases.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <SDL2/SDL.h>

#include "sdl/TextStyle.h"

namespace sdl {

struct GuiFill {
  SDL_FRect rect{};
  SDL_Color colour{};
};

struct GuiText {
  std::vector<TextSpan> line;
  float x = 0.0f;
  float baseline = 0.0f;
};

// What follows is cut to the rectangle; none: the whole screen again.
struct GuiClip {
  std::optional<SDL_Rect> rect;
};

using GuiCommand = std::variant<GuiFill, GuiText, GuiClip>;

struct GuiFrame {
  std::vector<GuiCommand> commands;
};

}  // namespace sdl
