// Test helper: a text label with a fixed-width layout.
#include "support/RecordingTextLabel.h"

#include "text/LineWrapper.h"

namespace testing_support {

void RecordingTextLabel::SetText(const std::string& value) {
  ++setTextCalls;
  storedText = value;
}

std::vector<std::size_t> RecordingTextLabel::LineStarts(std::u32string_view text) const {
  if (!forcedLineStarts.empty()) {
    return forcedLineStarts;
  }
  return text::LineWrapper::LineStarts(
      text, width, [](char32_t) { return 1.0f; },
      richText ? text::Markup::RichText : text::Markup::Plain);
}

}  // namespace testing_support
