// Fills, text and cuts of the immediate-mode interface.
#include "sdl/GuiDrawer.h"

#include "sdl/QuadPainter.h"

namespace sdl {

// Replays the recorded commands in order, so later ones paint over earlier ones and a clip holds
// until the next. With y down, corners run bottom-left, top-left, top-right, bottom-right.
// Clearing the clip last keeps it from cutting whatever is drawn afterwards.
void GuiDrawer::Draw(DrawList& list, TextPainter& text, const GuiFrame& frame) {
  list.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  for (const GuiCommand& command : frame.commands) {
    if (const auto* fill = std::get_if<GuiFill>(&command)) {
      const SDL_FRect& r = fill->rect;
      const Corners corners{{{r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}}};
      QuadPainter::Draw(list, nullptr, corners, fill->colour);
    } else if (const auto* line = std::get_if<GuiText>(&command)) {
      text.Draw(list, line->line, line->x, line->baseline, 1.0f, 1.0f);
    } else if (const auto* clip = std::get_if<GuiClip>(&command)) {
      list.SetClipRect(clip->rect ? &*clip->rect : nullptr);
    }
  }
  list.SetClipRect(nullptr);
}

}  // namespace sdl
