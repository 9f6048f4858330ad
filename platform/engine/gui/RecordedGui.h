// The immediate-mode interface with no screen: it records what was drawn in the last event and
// plays the player's part (a pressed button, a dragged window, a scrolled list) when told to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/ImmediateGui.h"

namespace engine {

class RecordedGui : public ImmediateGui {
 public:
  struct WindowCall {
    int id = 0;
    Rect rect;
    std::string title;
    bool draggable = false;
  };
  struct LabelCall {
    std::string text;
    GuiStyle style;
    std::optional<Rect> rect;  // set for labels at a fixed place
  };
  struct ButtonCall {
    std::string text;
    float height = 0.0f;
  };

  // What the player does in the next event: the button with this text answers pressed; the
  // window and the scroll view move to these places. Forgotten when an event ends.
  std::string pressButton;
  std::optional<Rect> dragWindowTo;
  std::optional<Vector2> scrollTo;

  // What was drawn since the last event began.
  std::vector<WindowCall> windows;
  std::vector<LabelCall> labels;
  std::vector<ButtonCall> buttons;
  std::vector<Vector2> scrollViews;  // the offsets they were drawn at
  std::optional<Color> color;

  // Forgets what was drawn and what the player was to do.
  void Clear();
  std::vector<std::string> LabelTexts() const;

  void BeginEvent() override;
  void EndEvent() override;
  Rect Window(int id, const Rect& rect, const WindowContent& content, std::string_view title) override;
  void DragWindow() override;
  Vector2 BeginScrollView(Vector2 scrollPosition) override;
  void EndScrollView() override {}
  void Label(std::string_view text, const GuiStyle& style) override;
  bool Button(std::string_view text, float height) override;
  void Label(const Rect& rect, std::string_view text, const GuiStyle& style) override;
  void SetColor(const Color& value) override { color = value; }
};

}  // namespace engine
