// Test helper: a text label that keeps its settings and lays text out at a fixed width with every
// character one unit wide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/ITextLabel.h"

namespace testing_support {

class RecordingTextLabel : public game::ITextLabel {
 public:
  // Line width in characters; 0 lays every text out on its explicit lines only.
  float width = 0.0f;
  bool richText = false;
  std::string storedText;
  std::string fontPath = "Font/Designed";
  int size = 24;
  bool bestFit = false;
  float spacing = 1.3f;
  bool centred = false;
  int setTextCalls = 0;
  // When set, returned by LineStarts in place of the wrapped layout.
  std::vector<std::size_t> forcedLineStarts;

  std::string text() const override { return storedText; }
  void SetText(const std::string& value) override;
  bool supportRichText() const override { return richText; }
  std::vector<std::size_t> LineStarts(std::u32string_view text) const override;
  std::string font() const override { return fontPath; }
  void SetFont(const std::string& font) override { fontPath = font; }
  int fontSize() const override { return size; }
  void SetFontSize(int value) override { size = value; }
  bool resizeTextForBestFit() const override { return bestFit; }
  void SetResizeTextForBestFit(bool value) override { bestFit = value; }
  float lineSpacing() const override { return spacing; }
  void SetLineSpacing(float value) override { spacing = value; }
  void SetMiddleCenterAlignment() override { centred = true; }
};

}  // namespace testing_support
