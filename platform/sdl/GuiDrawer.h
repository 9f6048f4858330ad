// Paints what the immediate-mode interface recorded, over everything else on the screen.
#pragma once

#include <SDL2/SDL.h>

#include "sdl/DrawList.h"
#include "sdl/GuiFrame.h"
#include "sdl/TextPainter.h"

namespace sdl {

class GuiDrawer {
 public:
  static void Draw(DrawList& list, TextPainter& text, const GuiFrame& frame);
};

}  // namespace sdl
