// The recorded immediate-mode interface.
#include "engine/gui/RecordedGui.h"

namespace engine {

// Stands in for a screen by storing draw calls and answering them from actions set beforehand.
// BeginEvent drops the last event's drawing and EndEvent drops the actions, so an action set
// between events acts on the next one, and the drawing can be read until then. Clear drops both.
void RecordedGui::Clear() {
  pressButton.clear();
  dragWindowTo.reset();
  scrollTo.reset();
  windows.clear();
  labels.clear();
  buttons.clear();
  scrollViews.clear();
  color.reset();
}

std::vector<std::string> RecordedGui::LabelTexts() const {
  std::vector<std::string> texts;
  for (const LabelCall& label : labels) texts.push_back(label.text);
  return texts;
}

void RecordedGui::BeginEvent() {
  windows.clear();
  labels.clear();
  buttons.clear();
  scrollViews.clear();
  color.reset();
}

void RecordedGui::EndEvent() {
  pressButton.clear();
  dragWindowTo.reset();
  scrollTo.reset();
}

Rect RecordedGui::Window(int id, const Rect& rect, const WindowContent& content, std::string_view title) {
  windows.push_back({id, rect, std::string(title), false});
  // An index and not a reference, because content may open further windows and make the vector
  // reallocate. The entry is added before content runs so that DragWindow can mark it.
  const std::size_t index = windows.size() - 1;
  if (content) content(id);
  // Only a window that let itself be dragged moves.
  if (dragWindowTo && windows[index].draggable) return *dragWindowTo;
  return rect;
}

void RecordedGui::DragWindow() {
  if (!windows.empty()) windows.back().draggable = true;
}

Vector2 RecordedGui::BeginScrollView(Vector2 scrollPosition) {
  scrollViews.push_back(scrollPosition);
  return scrollTo.value_or(scrollPosition);
}

void RecordedGui::Label(std::string_view text, const GuiStyle& style) {
  labels.push_back({std::string(text), style, std::nullopt});
}

bool RecordedGui::Button(std::string_view text, float height) {
  buttons.push_back({std::string(text), height});
  // An empty pressButton means no press, so a button without text never answers pressed. Buttons
  // sharing the text all answer pressed in that event.
  return !pressButton.empty() && text == pressButton;
}

void RecordedGui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
  labels.push_back({std::string(text), style, rect});
}

}  // namespace engine
