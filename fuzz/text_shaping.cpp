// Fuzz target of the Persian text path: any bytes shape, wrap and parse without fault; UTF-8
// reading is stable and every display character of a shaping points into its source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/LanguageConfigDataList.h"
#include "core/text/TimeAgoPersian.h"
#include "core/text/UIPersianUtils.h"
#include "engine/system/Debug.h"
#include "text/ArabicShaper.h"
#include "text/LineWrapper.h"
#include "encoding/Utf8.h"

// Decodes the input once for the shaper and the line wrapper, whose results are checked by
// aborting on a broken rule. The other text functions take the raw bytes and their results are
// dropped, so they fail only by crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetConsoleOutput(engine::ConsoleOutput::Off);
    return true;
  }();
  (void)quiet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::u32string chars = encoding::Utf8::Decode(bytes);
  // Compares decoded text, not bytes, since malformed input need not encode back to the same
  // bytes.
  if (encoding::Utf8::Decode(encoding::Utf8::Encode(chars)) != chars) std::abort();

  std::vector<std::size_t> sources;
  const std::u32string shaped = text::ArabicShaper::Shape(chars, sources);
  if (sources.size() != shaped.size() || shaped.size() > chars.size()) std::abort();
  for (const std::size_t source : sources) {
    if (source >= chars.size()) std::abort();
  }

  (void)game::UIPersianUtils::ToPersianWithMeta(bytes);
  // The first byte picks a width from 0 to 15, so 37 gives 5; empty input has no byte to read.
  const float width = size > 0 ? static_cast<float>(data[0] % 16) : 0.0f;
  const std::vector<std::size_t> starts = text::LineWrapper::LineStarts(
      chars, width, [](char32_t c) { return c % 3 == 0 ? 0.0f : 1.0f; }, text::Markup::RichText);
  // Line starts must strictly increase, and one equal to the text length is still accepted.
  for (std::size_t i = 1; i < starts.size(); ++i) {
    if (starts[i] <= starts[i - 1] || starts[i] > chars.size()) std::abort();
  }
  (void)game::TimeAgoPersian::ParseUtcTicks(bytes);
  (void)game::LanguageConfigDataList::Parse(bytes, "fuzz");
  return 0;
}
