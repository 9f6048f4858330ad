/*
 * Keeps the lines in memory as the one source and rebuilds the visible rows from them after each
 * change. Every editing method alters the vector and then calls Redraw, which does nothing while
 * no content is bound. Selection is stored only as a line's colour, so it moves with its line.
 */
#include "tools/chapter/ToolLineList.h"

#include <algorithm>

#include "core/ui/UiRects.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace game {

void ToolLineList::Bind(engine::RectTransform* content) {
  content_ = content != nullptr ? engine::Handle<engine::RectTransform>(*content)
                                : engine::Handle<engine::RectTransform>();
  // Lines added before binding appear at once.
  Redraw();
}

std::vector<std::string> ToolLineList::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const Line& line : lines_) out.push_back(line.text);
  return out;
}

// The first line in the selected colour wins; removing that line leaves nothing selected.
int ToolLineList::selected() const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].colour == kSelected) return static_cast<int>(i);
  }
  return -1;
}

void ToolLineList::Add(const std::string& text) { Insert(lines_.size(), text); }

void ToolLineList::Insert(std::size_t index, const std::string& text) {
  // Clamped before the iterator is formed, since one beyond the end would be invalid.
  index = std::min(index, lines_.size());
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), Line{text, kPlain});
  Redraw();
}

void ToolLineList::RemoveAt(std::size_t index) {
  if (index >= lines_.size()) return;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
  Redraw();
}

void ToolLineList::RemoveLast() {
  if (!lines_.empty()) RemoveAt(lines_.size() - 1);
}

void ToolLineList::Clear() {
  lines_.clear();
  Redraw();
}

void ToolLineList::SetText(std::size_t index, const std::string& text) {
  if (index >= lines_.size()) return;
  lines_[index].text = text;
  Redraw();
}

void ToolLineList::Select(int index) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i].colour = static_cast<int>(i) == index ? kSelected : kPlain;
  }
  Redraw();
}

void ToolLineList::Redraw() {
  engine::RectTransform* content = content_.get();
  if (content == nullptr) return;
  // Rows are few: they are made again from the lines, so the drawing never drifts from them.
  std::vector<engine::GameObject*> old;
  // Children are collected first, because destroying them while walking the child list would shift
  // the indexes.
  for (int i = 0; i < content->childCount(); ++i) old.push_back(&content->GetChild(i)->gameObject());
  for (engine::GameObject* go : old) engine::Object::DestroyImmediate(go);
  float top = 0.0f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // A line with line breaks in it takes a row for each part.
    const float height =
        kLineHeight * static_cast<float>(1 + std::count(lines_[i].text.begin(), lines_[i].text.end(), '\n'));
    engine::RectTransform& row = MakeRect("Line " + std::to_string(i), *content);
    // Anchored to the top edge across the full width, so the zero width delta means as wide as the
    // content and y runs downwards as negatives.
    row.SetAnchors({0, 1}, {1, 1});
    row.SetPivot({0, 1});
    row.SetSizeDelta({0, height});
    row.SetAnchoredPosition({4.0f, -top});
    // Heights of 24, 48 and 24 put the rows at 0, 24 and 72, and leave top at 96.
    top += height;
    auto& text = row.gameObject().AddComponent<engine::Text>();
    text.SetText(lines_[i].text);
    text.SetColor(lines_[i].colour);
    text.SetFontSize(16);
    text.SetAlignment(engine::TextAnchor::MiddleLeft);
    text.SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text.SetRaycastTarget(false);
  }
  const engine::Vector2 size = content->sizeDelta();
  // The content takes the summed height and keeps its width; an empty list shrinks it to zero.
  content->SetSizeDelta({size.x, top});
}

}  // namespace game
