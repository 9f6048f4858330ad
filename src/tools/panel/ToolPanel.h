// The development tools' screens built in code: labels, fields, buttons, choosers and toggles
// placed by their top-left corner, in one look shared by the level and chapter editors.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"

namespace game {

namespace tool_look {
constexpr float kRow = 30.0f;
constexpr float kRowStep = 36.0f;
constexpr int kFontSize = 16;
constexpr int kHeaderFontSize = 18;

constexpr engine::Color kBackground{0.16f, 0.18f, 0.21f, 1.0f};
constexpr engine::Color kLabelText{0.92f, 0.92f, 0.90f, 1.0f};
constexpr engine::Color kHeaderText{0.98f, 0.82f, 0.45f, 1.0f};
constexpr engine::Color kInputBack{0.97f, 0.97f, 0.95f, 1.0f};
constexpr engine::Color kInputText{0.10f, 0.10f, 0.12f, 1.0f};
constexpr engine::Color kButtonBack{0.28f, 0.44f, 0.68f, 1.0f};
constexpr engine::Color kToolBack{0.30f, 0.56f, 0.36f, 1.0f};
constexpr engine::Color kButtonText{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace tool_look

class ToolPanel {
 public:
  explicit ToolPanel(engine::RectTransform& canvas) : canvas_(canvas) {}

  engine::RectTransform& root() const { return canvas_; }

  engine::RectTransform& Place(const std::string& name, float x, float y, float w, float h);
  engine::Text& Label(const std::string& text, float x, float y, float w,
                      engine::Color colour = tool_look::kLabelText,
                      int size = tool_look::kFontSize);
  engine::Text& Header(const std::string& text, float x, float y);
  engine::InputField& Input(const std::string& name, const std::string& initial, float x, float y,
                            float w, int characterLimit = 12);
  engine::Button& Button(const std::string& label, float x, float y, float w,
                         std::function<void()> onClick,
                         engine::Color back = tool_look::kButtonBack);
  // A chooser with a small button beside it that steps to the next choice (the open list of a
  // chooser is not drawn).
  engine::Dropdown& Chooser(const std::string& name, const std::vector<std::string>& options,
                            float x, float y, float w);
  // A box that shows a tick when on, with its label to the right.
  engine::Toggle& Toggle(const std::string& label, float x, float y, float w, bool on = false);

  static engine::Text& MakeText(engine::RectTransform& rect, const std::string& value,
                                engine::Color colour, int size, engine::TextAnchor align);

 private:
  engine::RectTransform& canvas_;
};

}  // namespace game
