// The immediate-mode interface on the screen: windows with a title bar, labels and buttons
// laid out one below the other, scroll views that take the height the rest leaves, and labels
// at fixed places, drawn with the font set. Each event lays out and records what to paint
// (GuiFrame); answers (a pressed button, a dragged window, a scrolled list) come from the
// frame's pointer and wheel against the places the previous event laid out, as the engine's
// interface did between its layout and input events. A button fires when the pointer is
// released on it after going down on it; dragging a scroll view scrolls it, dragging the rest
// of a draggable window moves it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gui/ImmediateGui.h"
#include "sdl/FontSet.h"
#include "sdl/GuiFrame.h"
#include "sdl/TextPainter.h"

namespace sdl {

class ScreenGui : public engine::ImmediateGui {
 public:
  // Text size of a style without one, in pixels.
  static constexpr float kDefaultFontSize = 14.0f;
  static constexpr float kPadding = 6.0f;
  static constexpr float kSpacing = 4.0f;
  // Window, button and text colours before the tint.
  static constexpr engine::Color kWindowColour{0.2f, 0.22f, 0.3f, 0.92f};
  static constexpr engine::Color kButtonColour{0.36f, 0.4f, 0.5f, 1.0f};
  static constexpr engine::Color kTextColour{0.92f, 0.92f, 0.92f, 1.0f};

  // The screen is width x height pixels; `frame` receives each event's drawing.
  ScreenGui(FontSet& fonts, TextPainter& text, std::shared_ptr<GuiFrame> frame, int width, int height);

  void BeginEvent() override;
  void EndEvent() override;
  engine::Rect Window(int id, const engine::Rect& rect, const WindowContent& content,
                      std::string_view title) override;
  void DragWindow() override;
  engine::Vector2 BeginScrollView(engine::Vector2 scrollPosition) override;
  void EndScrollView() override;
  void Label(std::string_view text, const engine::GuiStyle& style) override;
  bool Button(std::string_view text, float height) override;
  void Label(const engine::Rect& rect, std::string_view text, const engine::GuiStyle& style) override;
  void SetColor(const engine::Color& color) override { tint_ = color; }

  // The text broken into lines that fit `width` pixels at `size`: at line breaks, at spaces
  // where it can, inside a word longer than the width.
  std::vector<std::u32string> Wrap(std::u32string_view text, float size, float width);

 private:
  // A control: the area (window id, or kScreenArea) and its place among the area's controls.
  using Key = std::pair<int, int>;
  static constexpr int kScreenArea = -2147483647;

  enum class Kind { Label, Button, FixedLabel, ScrollBegin, ScrollEnd };
  struct Item {
    Kind kind = Kind::Label;
    std::u32string text;
    float size = kDefaultFontSize;
    float height = 0.0f;  // buttons
    engine::Rect rect;    // fixed labels
    engine::Vector2 scroll;
    Key key{};
    engine::Color tint;
  };
  struct Area {
    int id = kScreenArea;
    engine::Rect rect;
    std::u32string title;
    bool draggable = false;
    engine::Color tint;
    std::vector<Item> items;
    int controls = 0;
    int depth = 0;  // open scroll views
  };
  struct ScrollState {
    SDL_FRect view{};
    float contentHeight = 0.0f;
  };
  enum class Target { None, Button, Scroll, Window };

  Area& Current() { return areas_.back(); }
  Key NextKey() { return {Current().id, Current().controls++}; }
  Item& Add(Kind kind);
  // Lays out an area and appends its drawing.
  void Emit(const Area& area, std::vector<GuiCommand>& out);
  void EmitText(std::u32string_view line, float size, engine::Color colour, float x, float top,
                std::vector<GuiCommand>& out);
  float LineSkip(float size);
  float Ascent(float size);
  float TitleHeight();
  SDL_FPoint Pointer() const;
  void Pick(SDL_FPoint at);

  FontSet& fonts_;
  TextPainter& text_;
  std::shared_ptr<GuiFrame> frame_;
  int width_;
  int height_;
  engine::Color tint_ = engine::Color::white();
  std::vector<Area> areas_;              // the screen area, then open windows
  std::vector<GuiCommand> windowDrawing_;  // windows go over what the screen area draws

  // Laid out by the last event, read by this one.
  std::map<Key, SDL_FRect> buttons_;
  std::map<Key, ScrollState> scrolls_;
  std::vector<std::pair<int, SDL_FRect>> windows_;  // in drawing order
  std::map<int, bool> draggable_;
  std::map<Key, SDL_FRect> nextButtons_;
  std::map<Key, ScrollState> nextScrolls_;
  std::vector<std::pair<int, SDL_FRect>> nextWindows_;
  std::map<int, bool> nextDraggable_;

  // The pointer's interaction, across events.
  Target target_ = Target::None;
  Key targetKey_{};
  SDL_FPoint lastPointer_{};
  // This event's answers.
  SDL_FPoint drag_{};
  std::optional<Key> pressed_;
  std::optional<std::pair<Key, float>> wheel_;
};

}  // namespace sdl
