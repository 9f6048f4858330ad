// A list of text lines of an authoring tool (chapters, tasks, actions, entries): one selected
// line in red, the others black; mirrored as text rows under a vertical layout when it has one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ToolLineList {
 public:
  static constexpr engine::Color kSelected{1, 0, 0, 1};
  static constexpr engine::Color kPlain{0, 0, 0, 1};
  static constexpr float kLineHeight = 24.0f;

  // The rows go under `content` (its height follows the number of lines); without it the list
  // lives in memory only.
  void Bind(engine::RectTransform* content);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& text(std::size_t i) const { return lines_.at(i).text; }
  engine::Color colour(std::size_t i) const { return lines_.at(i).colour; }
  std::vector<std::string> texts() const;
  // The red line, or -1.
  int selected() const;

  void Add(const std::string& text);
  // At `index` (clamped to the end).
  void Insert(std::size_t index, const std::string& text);
  // Nothing past the end.
  void RemoveAt(std::size_t index);
  void RemoveLast();
  void Clear();
  void SetText(std::size_t index, const std::string& text);
  // That line red, every other black; past the end (or -1) all black.
  void Select(int index);

 private:
  struct Line {
    std::string text;
    engine::Color colour = kPlain;
  };
  void Redraw();

  std::vector<Line> lines_;
  engine::Handle<engine::RectTransform> content_;
};

}  // namespace game
