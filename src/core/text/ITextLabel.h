// What the text helpers need of an interface text label: its own text, font and spacing
// settings and the toolkit's own line layout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ITextLabel {
 public:
  virtual ~ITextLabel() = default;

  // The text the label stores (before any shaping for display).
  virtual std::string text() const = 0;
  // The toolkit's setter: stores the value and marks the label for layout and drawing.
  virtual void SetText(const std::string& value) = 0;
  virtual bool supportRichText() const = 0;
  // The label's own text generator laying `text` out with its current settings, width and
  // height: the character index (code points) where each line begins, the first being 0.
  virtual std::vector<std::size_t> LineStarts(std::u32string_view text) const = 0;

  // Font resource path ("Font/vazir/Vazir-Bold").
  virtual std::string font() const = 0;
  virtual void SetFont(const std::string& font) = 0;
  virtual int fontSize() const = 0;
  virtual void SetFontSize(int size) = 0;
  virtual bool resizeTextForBestFit() const = 0;
  virtual void SetResizeTextForBestFit(bool bestFit) = 0;
  virtual float lineSpacing() const = 0;
  virtual void SetLineSpacing(float spacing) = 0;
  virtual void SetMiddleCenterAlignment() = 0;
};

}  // namespace game
