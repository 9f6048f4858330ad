// The recording immediate-mode interface of the tests.
#include "support/RecordingGui.h"

namespace testing_support {

// Records each interface call and answers it from inputs the test sets beforehand: a button text,
// a dragged window position and a scroll position. Clear drops the inputs along with the records,
// so set inputs after it.
void RecordingGui::Clear() {
  pressButton.clear();
  dragWindowTo.reset();
  scrollTo.reset();
  windows.clear();
  labels.clear();
  buttons.clear();
  scrollViews.clear();
  color.reset();
}

std::vector<std::string> RecordingGui::LabelTexts() const {
  std::vector<std::string> texts;
  for (const LabelCall& label : labels) texts.push_back(label.text);
  return texts;
}

engine::Rect RecordingGui::Window(int id, const engine::Rect& rect, const WindowContent& content,
                                  std::string_view title) {
  // Recorded before the content runs, because DragWindow, called from inside the content, marks
  // the last window in the list.
  windows.push_back({id, rect, std::string(title), false});
  if (content) content(id);
  // Only a window that let itself be dragged moves.
  if (dragWindowTo && windows.back().draggable) return *dragWindowTo;
  return rect;
}

void RecordingGui::DragWindow() {
  if (!windows.empty()) windows.back().draggable = true;
}

engine::Vector2 RecordingGui::BeginScrollView(engine::Vector2 scrollPosition) {
  scrollViews.push_back(scrollPosition);
  // The record keeps the position passed in, not the scripted one returned.
  return scrollTo.value_or(scrollPosition);
}

void RecordingGui::Label(std::string_view text, const engine::GuiStyle& style) {
  labels.push_back({std::string(text), style, std::nullopt});
}

bool RecordingGui::Button(std::string_view text, float height) {
  buttons.push_back({std::string(text), height});
  // An empty pressButton means no press, so a button without text is never pressed.
  return !pressButton.empty() && text == pressButton;
}

void RecordingGui::Label(const engine::Rect& rect, std::string_view text, const engine::GuiStyle& style) {
  labels.push_back({std::string(text), style, rect});
}

}  // namespace testing_support
