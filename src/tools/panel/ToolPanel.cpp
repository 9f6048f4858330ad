/*
 * Builds the controls of a tool screen as objects under one canvas, so a screen is laid out by
 * calls with coordinates alone. Each builder gets its outer rectangle from Place, directly or
 * through Label, then adds components and inner rectangles for text, box or tick. The canvas
 * reference is the panel's only state: the references returned point at components on the new
 * objects, and a caller that wants to read or listen to a control has to keep its own.
 */
#include "tools/panel/ToolPanel.h"

#include <utility>

#include "core/ui/UiRects.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Image.h"

namespace game {

using namespace tool_look;

// Anchors and pivot share the parent's top-left corner, so x and y locate the control's own
// top-left corner whatever its size.
engine::RectTransform& ToolPanel::Place(const std::string& name, float x, float y, float w,
                                        float h) {
  engine::RectTransform& rect = MakeRect(name, canvas_);
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  rect.SetSizeDelta({w, h});
  // Callers count y downwards while the rectangle's y grows upwards: a row at y = 36 gets the
  // anchored position -36.
  rect.SetAnchoredPosition({x, -y});
  return rect;
}

engine::Text& ToolPanel::Label(const std::string& text, float x, float y, float w,
                               engine::Color colour, int size) {
  engine::RectTransform& rect = Place("Label " + text, x, y, w, kRow);
  return MakeText(rect, text, colour, size, engine::TextAnchor::MiddleLeft);
}

// The width is fixed at 280, but MakeText lets text overflow sideways, so a longer heading runs on
// instead of wrapping.
engine::Text& ToolPanel::Header(const std::string& text, float x, float y) {
  return Label(text, x, y, 280.0f, kHeaderText, kHeaderFontSize);
}

engine::InputField& ToolPanel::Input(const std::string& name, const std::string& initial, float x,
                                     float y, float w, int characterLimit) {
  engine::RectTransform& rect = Place(name, x, y, w, kRow);
  rect.gameObject().AddComponent<engine::Image>().SetColor(kInputBack);
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  engine::RectTransform& textRect = MakeRect("Text", rect);
  Stretch(textRect, 4.0f, 4.0f);
  engine::Text& text = MakeText(textRect, "", kInputText, kFontSize, engine::TextAnchor::MiddleLeft);
  field.SetTextComponent(&text);
  field.SetCharacterLimit(characterLimit);
  field.SetTextWithoutNotify(initial);
  return field;
}

engine::Button& ToolPanel::Button(const std::string& label, float x, float y, float w,
                                  std::function<void()> onClick, engine::Color back) {
  engine::RectTransform& rect = Place("Button " + label, x, y, w, kRow);
  rect.gameObject().AddComponent<engine::Image>().SetColor(back);
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  engine::RectTransform& textRect = MakeRect("Text", rect);
  Stretch(textRect, 2.0f, 2.0f);
  MakeText(textRect, label, kButtonText, kFontSize, engine::TextAnchor::MiddleCenter);
  button.onClick.AddListener(std::move(onClick));
  return button;
}

// The width covers both parts: with w = 200 the chooser takes 166, then come a gap of 4 and a step
// button of 30 that ends at x + 200.
engine::Dropdown& ToolPanel::Chooser(const std::string& name,
                                     const std::vector<std::string>& options, float x, float y,
                                     float w) {
  engine::RectTransform& rect = Place(name, x, y, w - kRow - 4.0f, kRow);
  rect.gameObject().AddComponent<engine::Image>().SetColor(kInputBack);
  auto& drop = rect.gameObject().AddComponent<engine::Dropdown>();
  engine::RectTransform& captionRect = MakeRect("Caption", rect);
  Stretch(captionRect, 4.0f, 4.0f);
  drop.SetCaptionText(
      &MakeText(captionRect, "", kInputText, kFontSize - 2, engine::TextAnchor::MiddleLeft));
  drop.AddOptions(options);
  // The click handler holds a handle, not a reference, because the button is a separate object and
  // can still be clicked when the chooser is gone.
  const engine::Handle<engine::Dropdown> handle(drop);
  engine::Button& step = Button(">", x + w - kRow, y, kRow, [handle] {
    // The choice wraps round: with three options, 2 becomes (2 + 1) % 3 = 0. The empty check also
    // keeps the remainder from dividing by zero.
    if (engine::Dropdown* d = handle.get(); d != nullptr && !d->options().empty())
      d->SetValue((d->value() + 1) % static_cast<int>(d->options().size()));
  });
  // Button would name every one of these "Button >"; the chooser's name tells them apart.
  step.gameObject().SetName("Step " + name);
  return drop;
}

engine::Toggle& ToolPanel::Toggle(const std::string& label, float x, float y, float w, bool on) {
  engine::RectTransform& rect = Place("Toggle " + label, x, y, w, kRow);
  // The whole row takes the click; the box and its tick sit at the left.
  rect.gameObject().AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
  auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();
  engine::RectTransform& box = MakeRect("Box", rect);
  box.SetAnchors({0, 0.5f}, {0, 0.5f});
  box.SetPivot({0, 0.5f});
  box.SetSizeDelta({kRow - 6.0f, kRow - 6.0f});
  box.SetAnchoredPosition({2.0f, 0});
  box.gameObject().AddComponent<engine::Image>().SetColor(kInputBack);
  engine::RectTransform& tick = MakeRect("Checkmark", box);
  // An inset of 5 on each side leaves a tick of 14 inside the box of 24.
  Stretch(tick, 5.0f, 5.0f, 5.0f, 5.0f);
  auto& mark = tick.gameObject().AddComponent<engine::Image>();
  mark.SetColor(kToolBack);
  mark.SetRaycastTarget(false);
  toggle.SetGraphic(&mark);
  engine::RectTransform& textRect = MakeRect("Label", rect);
  Stretch(textRect, kRow + 2.0f, 0);
  MakeText(textRect, label, kLabelText, kFontSize, engine::TextAnchor::MiddleLeft);
  toggle.SetIsOnWithoutNotify(on);
  return toggle;
}

engine::Text& ToolPanel::MakeText(engine::RectTransform& rect, const std::string& value,
                                  engine::Color colour, int size, engine::TextAnchor align) {
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetText(value);
  text.SetColor(colour);
  text.SetFontSize(size);
  text.SetAlignment(align);
  text.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  // The text lies over its control, so it must not take the click meant for the object behind it.
  text.SetRaycastTarget(false);
  return text;
}

}  // namespace game
