// The immediate-mode interface that development overlays draw with: they are redrawn on every
// interface event, and each call both draws and answers (a pressed button, a dragged window).
// A drawing back-end implements it; headless, the recorded one keeps the calls (GuiLayer).
#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/gui/GuiStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class ImmediateGui {
 public:
  using WindowContent = std::function<void(int windowId)>;

  virtual ~ImmediateGui() = default;

  // Around each event's OnGUI calls (the frame loop makes one event a frame): the back-end
  // takes the frame's input at the start and finishes its drawing at the end. The tint goes
  // back to white at the start.
  virtual void BeginEvent() {}
  virtual void EndEvent() {}

  // Draws a window and runs its content inside it; returns the rectangle after this event
  // (moved when the window was dragged).
  virtual Rect Window(int id, const Rect& rect, const WindowContent& content,
                      std::string_view title) = 0;
  // Inside a window's content: the whole window may be dragged.
  virtual void DragWindow() = 0;

  // A vertical list that scrolls; returns the scroll offset after this event.
  virtual Vector2 BeginScrollView(Vector2 scrollPosition) = 0;
  virtual void EndScrollView() = 0;

  // Laid out one below the other in the current window or scroll view.
  virtual void Label(std::string_view text, const GuiStyle& style) = 0;
  // True when it was pressed in this event.
  virtual bool Button(std::string_view text, float height) = 0;

  // At a fixed place on the screen.
  virtual void Label(const Rect& rect, std::string_view text, const GuiStyle& style) = 0;

  // The tint of everything drawn afterwards.
  virtual void SetColor(const Color& color) = 0;
};

}  // namespace engine
