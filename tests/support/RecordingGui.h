// Test helper: an immediate-mode interface that records what was drawn in one event and plays
// the player's part (a pressed button, a dragged window, a scrolled list).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ImmediateGui.h"

namespace testing_support {

class RecordingGui : public engine::ImmediateGui {
 public:
  struct WindowCall {
    int id = 0;
    engine::Rect rect;
    std::string title;
    bool draggable = false;
  };
  struct LabelCall {
    std::string text;
    engine::GuiStyle style;
    std::optional<engine::Rect> rect;  // set for labels at a fixed place
  };
  struct ButtonCall {
    std::string text;
    float height = 0.0f;
  };

  // What the player does in the next event: the button with this text answers pressed; the
  // window and the scroll view move to these places.
  std::string pressButton;
  std::optional<engine::Rect> dragWindowTo;
  std::optional<engine::Vector2> scrollTo;

  // What was drawn.
  std::vector<WindowCall> windows;
  std::vector<LabelCall> labels;
  std::vector<ButtonCall> buttons;
  std::vector<engine::Vector2> scrollViews;  // the offsets they were drawn at
  std::optional<engine::Color> color;

  // Forgets what was drawn and what the player was to do.
  void Clear();
  std::vector<std::string> LabelTexts() const;

  engine::Rect Window(int id, const engine::Rect& rect, const WindowContent& content,
                      std::string_view title) override;
  void DragWindow() override;
  engine::Vector2 BeginScrollView(engine::Vector2 scrollPosition) override;
  void EndScrollView() override {}
  void Label(std::string_view text, const engine::GuiStyle& style) override;
  bool Button(std::string_view text, float height) override;
  void Label(const engine::Rect& rect, std::string_view text, const engine::GuiStyle& style) override;
  void SetColor(const engine::Color& value) override { color = value; }
};

}  // namespace testing_support
